/*
 * Turns the command line into a ServerOptions value, or into a reason why it can't. Parse starts
 * from the defaults in the struct and walks the arguments in name and value pairs, with
 * --exit-with-stdin as the one option without a value. Numbers are checked against their range
 * here, while host, database and level table are taken as text for later code to judge. The first
 * error ends the walk and drops what was read so far.
 */
#include "app/qv-server/ServerOptions.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// The whole text must be a number within low and high, both included: "80x", " 80" and "+80" fail.
// The callers name T because plain int bounds would clash with a std::size_t value. On false,
// value may already hold the number that was out of range.
template <class T>
bool ParseNumber(std::string_view text, T& value, T low, T high) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && value >= low && value <= high;
}

bool ParseSeconds(std::string_view text, std::chrono::milliseconds& value) {
  double seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // Written as !(seconds > 0) so that "nan" is refused too, since a comparison with it is false.
  // The upper bound turns away "inf" and keeps the conversion below in range.
  if (error != std::errc{} || end != text.data() + text.size() || !(seconds > 0) || seconds > 1e6) return false;
  // Rounds up so that a tiny timeout doesn't become zero: 0.0001 gives 1 ms, 2.5 gives 2500 ms.
  value = std::chrono::milliseconds(static_cast<std::int64_t>(std::ceil(seconds * 1000)));
  return true;
}

}  // namespace

// The defaults, codes and command numbers in this text are typed by hand: change them together
// with ServerOptions.h and ServerCommands.h.
const char* ServerOptions::Usage() {
  return "usage: qv-server [--host ADDRESS] [--port P] [--exit-with-stdin] [--threads N]\n"
         "                 [--idle-timeout SECONDS] [--max-connections N] [--max-packet BYTES]\n"
         "                 [--max-outbox BYTES] [--max-accounts N] [--db FILE] [--levels TABLE]\n"
         "  --host ADDRESS         address to listen on (default 127.0.0.1; ::1 for IPv6)\n"
         "  --port P               port to listen on; 0 (default) picks a free one\n"
         "  --exit-with-stdin      stop when standard input closes (for a parent process)\n"
         "  --threads N            threads serving all connections (default: cores, at most 4)\n"
         "  --idle-timeout S       close a connection that completes no request for S seconds (30)\n"
         "  --max-connections N    refuse connections beyond N (4096): closed at once, noted on stderr\n"
         "  --max-packet BYTES     largest request total size (1048576); larger closes the connection\n"
         "  --max-outbox BYTES     replies queued per connection before reading pauses (1048576)\n"
         "  --max-accounts N       accounts kept (10000); a new name beyond them is refused (code 5)\n"
         "  --db FILE              keep accounts and passes in this SQLite file across restarts\n"
         "  --levels TABLE         known level ids: a LevelTable asset file or a list such as\n"
         "                         1-20,100 (default 1-20); other ids get code 3\n"
         "Prints \"listening on PORT\" as its first line. Requests name their kind in the\n"
         "command field: 1000 login, 1001 level enter, 1002 level end; a state other than\n"
         "0 comes back as the result code. Controls: 9000 close, 9001 result code = state\n"
         "without content, 9002 write mode = state (0 whole, 1 split into pieces of\n"
         "`sequence` bytes, 2 coalesce), 9003 write the body back as it is.\n";
}

std::optional<ServerOptions> ServerOptions::Parse(int argc, char** argv, std::string& error) {
  ServerOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    // A view into argv; the text options below copy it into their strings.
    const std::string_view value = hasValue ? argv[i + 1] : "";
    bool ok = true;
    // Handled before the value check, because it may be the last argument, and it continues so
    // that the next argument isn't skipped.
    if (arg == "--exit-with-stdin") {
      o.exitWithStdin = true;
      continue;
    }
    // Comes before the name is looked at, so a last argument ends here whether it is misspelled or
    // lacks its value; the message covers both.
    if (!hasValue) {
      error = "unknown or incomplete option: " + std::string(arg);
      return std::nullopt;
    }
    // A repeated option overwrites the earlier one. The lower bound of 1 for --threads means the
    // automatic choice, 0, is had by leaving the option out.
    if (arg == "--port") ok = ParseNumber<std::int32_t>(value, o.port, 0, 65535);
    else if (arg == "--host") o.host = value;
    else if (arg == "--threads") ok = ParseNumber<std::int32_t>(value, o.threads, 1, 256);
    else if (arg == "--idle-timeout") ok = ParseSeconds(value, o.idleTimeout);
    else if (arg == "--max-connections") ok = ParseNumber<std::size_t>(value, o.maxConnections, 1, 1 << 20);
    else if (arg == "--max-packet") ok = ParseNumber<std::int32_t>(value, o.maxPacket, 18, 1 << 30);
    else if (arg == "--max-outbox") ok = ParseNumber<std::size_t>(value, o.maxOutbox, 1, std::size_t{1} << 32);
    else if (arg == "--max-accounts") ok = ParseNumber<std::size_t>(value, o.maxAccounts, 1, std::size_t{1} << 32);
    else if (arg == "--db") o.db = value;
    else if (arg == "--levels") o.levels = value;
    else {
      error = "unknown option: " + std::string(arg);
      return std::nullopt;
    }
    if (!ok) {
      error = "bad value for " + std::string(arg) + ": " + std::string(value);
      return std::nullopt;
    }
    // Steps over the value, so that the loop's own ++i lands on the next option name.
    ++i;
  }
  return o;
}
