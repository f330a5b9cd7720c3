#include "app/qv-server/ServerOptions.h"

#include <charconv>
#include <string_view>

namespace {

bool ParsePort(std::string_view text, std::int32_t& port) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), port);
  return error == std::errc{} && end == text.data() + text.size() && port >= 0 && port <= 65535;
}

}  // namespace

const char* ServerOptions::Usage() {
  return "usage: qv-server [--host ADDRESS] [--port P] [--exit-with-stdin]\n"
         "  --host ADDRESS     address to listen on (default 127.0.0.1; ::1 for IPv6)\n"
         "  --port P           port to listen on; 0 (default) picks a free one\n"
         "  --exit-with-stdin  stop when standard input closes (for a parent process)\n"
         "Prints \"listening on PORT\" as its first line. Requests name their kind in the\n"
         "command field: 1000 login, 1001 level enter, 1002 level end; a state other than\n"
         "0 comes back as the result code. Controls: 9000 close, 9001 result code = state\n"
         "without content, 9002 write mode = state (0 whole, 1 split into pieces of\n"
         "`sequence` bytes, 2 coalesce), 9003 write the body back as it is.\n";
}

std::optional<ServerOptions> ServerOptions::Parse(int argc, char** argv, std::string& error) {
  ServerOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--port" && hasValue) {
      if (!ParsePort(argv[++i], options.port)) {
        error = "bad port: " + std::string(argv[i]);
        return std::nullopt;
      }
    } else if (arg == "--host" && hasValue) {
      options.host = argv[++i];
    } else if (arg == "--exit-with-stdin") {
      options.exitWithStdin = true;
    } else {
      error = "unknown or incomplete option: " + std::string(arg);
      return std::nullopt;
    }
  }
  return options;
}
