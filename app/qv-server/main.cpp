// qv-server: a reference game server speaking the client's packet format,
// for tests and demos. See ServerOptions::Usage and ServerCommands.h.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <string_view>
#include <thread>

#include "app/qv-server/GameServer.h"
#include "app/qv-server/ServerOptions.h"
#include "framework/net/MessageTypes.h"

namespace {

// Ends the process once standard input reaches its end, so a server started
// by a test never outlives it.
void ExitWithStdin() {
  std::thread([] {
    char byte;
    while (read(STDIN_FILENO, &byte, 1) > 0) {
    }
    _exit(0);
  }).detach();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::fputs(ServerOptions::Usage(), stdout);
    return 0;
  }
  std::string error;
  const auto options = ServerOptions::Parse(argc, argv, error);
  if (!options) {
    std::fprintf(stderr, "qv-server: %s\n%s", error.c_str(), ServerOptions::Usage());
    return 2;
  }
  std::signal(SIGPIPE, SIG_IGN);
  // Sessions run on threads of their own: build the message tables first.
  Networks::MessageTypes::Prepare();
  try {
    GameServer server(options->host, options->port);
    std::printf("listening on %d\n", server.Port());
    std::fflush(stdout);
    if (options->exitWithStdin) ExitWithStdin();
    server.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qv-server: %s\n", e.what());
    return 1;
  }
}
