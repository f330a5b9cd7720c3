#pragma once
// The command line of qv-server.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

struct ServerOptions {
  std::string host = "127.0.0.1";
  std::int32_t port = 0;
  bool exitWithStdin = false;
  // Threads serving every connection; 0 picks the number of cores (at most 4).
  std::int32_t threads = 0;
  // A connection that completes no request for this long is closed.
  std::chrono::milliseconds idleTimeout{30000};
  // Connections beyond this many are closed as soon as they are accepted.
  std::size_t maxConnections = 4096;
  // The largest request packet (total size field); larger ones close the
  // connection. A connection holds at most this much of input.
  std::int32_t maxPacket = 1 << 20;
  // Replies waiting to be written, per connection, before the server stops
  // reading from it.
  std::size_t maxOutbox = 1 << 20;
  std::size_t maxAccounts = 10000;
  std::string db;               // account database file; empty keeps accounts in memory
  std::string levels = "1-20";  // the level table: a LevelTable asset file or ids and ranges

  // The options of argv; nullopt with a reason in error when they are wrong.
  static std::optional<ServerOptions> Parse(int argc, char** argv, std::string& error);
  static const char* Usage();
};
