/*
 * Turns the command line of qv-load into a LoadOptions, or into an error text and no value. Parse
 * walks the arguments as pairs of name and value, laid over the defaults, and hands numbers to
 * ParseInt or ParseSeconds, which demand that the whole text is a number within range. It prints
 * nothing itself; the caller shows the error.
 */
#include "app/qv-load/LoadOptions.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// The number must use up the whole text, so "12x" and an empty value are refused. An out-of-range
// number has already been stored when false comes back, so value counts only on true.
bool ParseInt(std::string_view text, std::int32_t& value, std::int32_t low, std::int32_t high) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size() && value >= low && value <= high;
}

bool ParseSeconds(std::string_view text, std::chrono::milliseconds& value) {
  double seconds = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
  // Written as !(seconds > 0) so that NaN, which from_chars can read, is refused too. The upper
  // bound shuts out infinity and keeps the cast below in range.
  if (error != std::errc{} || end != text.data() + text.size() || !(seconds > 0) || seconds > 1e6) return false;
  // Rounding up keeps a tiny time-out from becoming zero: 0.0004 seconds gives 1 ms, and 1.5 gives
  // 1500 ms.
  value = std::chrono::milliseconds(static_cast<std::int64_t>(std::ceil(seconds * 1000)));
  return true;
}

}  // namespace

// The defaults in this text are typed by hand, so a change in LoadOptions.h or in the thread limit
// of RunAsio must be repeated here.
const char* LoadOptions::Usage() {
  return "usage: qv-load --port P [--host ADDRESS] [--clients N] [--requests M] [--pipeline K]\n"
         "               [--client asio|framework] [--expect server|echo] [--threads T]\n"
         "               [--levels L] [--timeout SECONDS]\n"
         "  N clients (10) each send M requests (100) to the server, keeping K (1) in flight:\n"
         "  LevelEnterReq for even sequence numbers, LevelEndBattleReq for odd ones, for level\n"
         "  ids 1..L (20). Every reply must come once, in order, with code 0 and the reply type\n"
         "  (--expect echo: the request itself, as an echo server writes it back).\n"
         "  --client asio       connections on a pool of T threads (default: cores, at most 4)\n"
         "  --client framework  one NetManager per client, pumped by its update thread\n"
         "  --timeout S         give up after S seconds (60); missing replies count as errors\n"
         "Prints one \"name value\" line each: clients, requests, replies, errors, seconds,\n"
         "requests_per_second, latency_p50_us, latency_p99_us, latency_p999_us. Exit status 0\n"
         "when there were no errors, 1 otherwise, 2 for a bad command line.\n";
}

std::optional<LoadOptions> LoadOptions::Parse(int argc, char** argv, std::string& error) {
  LoadOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Each option takes a value, so a last argument without one is an error whatever its name.
    // This check also keeps argv[++i] below in bounds.
    if (i + 1 >= argc) {
      error = "unknown or incomplete option: " + std::string(arg);
      return std::nullopt;
    }
    const std::string_view value = argv[++i];
    bool ok = true;
    // A repeated option overwrites the earlier value.
    if (arg == "--host") o.host = value;
    else if (arg == "--port") ok = ParseInt(value, o.port, 1, 65535);
    else if (arg == "--clients") ok = ParseInt(value, o.clients, 1, 100000);
    else if (arg == "--requests") ok = ParseInt(value, o.requests, 1, 100000000);
    else if (arg == "--pipeline") ok = ParseInt(value, o.pipeline, 1, 1000000);
    else if (arg == "--threads") ok = ParseInt(value, o.threads, 1, 256);
    else if (arg == "--levels") ok = ParseInt(value, o.levels, 1, 1000000);
    else if (arg == "--timeout") ok = ParseSeconds(value, o.timeout);
    else if (arg == "--client" && (value == "asio" || value == "framework")) {
      // The value is part of the condition, so an unknown client falls through to the last branch
      // and is reported there, not through ok.
      o.client = value == "asio" ? Client::Asio : Client::Framework;
    } else if (arg == "--expect" && (value == "server" || value == "echo")) {
      o.expect = value == "server" ? Expect::Server : Expect::Echo;
    } else {
      error = "unknown option or value: " + std::string(arg) + " " + std::string(value);
      return std::nullopt;
    }
    if (!ok) {
      error = "bad value for " + std::string(arg) + ": " + std::string(value);
      return std::nullopt;
    }
  }
  // ParseInt refuses port 0, so 0 here can only mean that --port was not given.
  if (o.port == 0) {
    error = "--port is required";
    return std::nullopt;
  }
  return o;
}
