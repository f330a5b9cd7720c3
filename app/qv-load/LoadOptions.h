#pragma once
// The command line of qv-load.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

struct LoadOptions {
  enum class Client { Asio, Framework };
  enum class Expect { Server, Echo };

  std::string host = "127.0.0.1";
  std::int32_t port = 0;
  std::int32_t clients = 10;
  std::int32_t requests = 100;  // per client
  std::int32_t pipeline = 1;    // requests in flight per client
  std::int32_t threads = 0;     // asio client: 0 picks the number of cores (at most 4)
  std::int32_t levels = 20;     // level ids 1..levels are asked for
  Client client = Client::Asio;
  Expect expect = Expect::Server;
  std::chrono::milliseconds timeout{60000};

  static std::optional<LoadOptions> Parse(int argc, char** argv, std::string& error);
  static const char* Usage();
};
