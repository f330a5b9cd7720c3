// qv-server: a reference game server speaking the client's packet format,
// for tests, demos and load tests. See ServerOptions::Usage and ServerCommands.h.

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

// Stops the server once standard input reaches its end, so a server started
// by a test never outlives it.
void StopWithStdin(GameServer& server) {
  std::thread([&server] {
    char byte;
    while (read(STDIN_FILENO, &byte, 1) > 0) {
    }
    server.Stop();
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
  auto levels = options ? LevelTable::Parse(options->levels, error) : std::nullopt;
  if (!options || !levels) {
    std::fprintf(stderr, "qv-server: %s\n%s", error.c_str(), ServerOptions::Usage());
    return 2;
  }
  std::signal(SIGPIPE, SIG_IGN);
  // Sessions run on the pool's threads: build the message tables first.
  Networks::MessageTypes::Prepare();
  try {
    GameServer server(*options, std::move(*levels));
    std::printf("listening on %d\n", server.Port());
    std::fflush(stdout);
    if (options->exitWithStdin) StopWithStdin(server);
    server.Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "qv-server: %s\n", e.what());
    return 1;
  }
  return 0;
}
