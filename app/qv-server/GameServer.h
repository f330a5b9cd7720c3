#pragma once
// The listening socket of qv-server and its accept loop.

#include <cstdint>
#include <string>

#include "app/qv-server/AccountBook.h"

class GameServer {
 public:
  // Binds host (an address or name) and port (0 picks a free one) and
  // listens; throws std::runtime_error with the reason.
  GameServer(const std::string& host, std::int32_t port);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  [[nodiscard]] std::int32_t Port() const { return mPort; }
  // Accepts connections for ever, each served by a thread of its own.
  [[noreturn]] void Run();

 private:
  int mFd = -1;
  std::int32_t mPort = 0;
  AccountBook mBook;
};
