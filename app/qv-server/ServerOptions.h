#pragma once
// The command line of qv-server.

#include <cstdint>
#include <optional>
#include <string>

struct ServerOptions {
  std::string host = "127.0.0.1";
  std::int32_t port = 0;
  bool exitWithStdin = false;

  // The options of argv; nullopt with a reason in error when they are wrong.
  static std::optional<ServerOptions> Parse(int argc, char** argv, std::string& error);
  static const char* Usage();
};
