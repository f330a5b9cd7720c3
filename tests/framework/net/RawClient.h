#pragma once
// A blocking loopback client of qv-server for tests that need to misbehave:
// send partial packets, flood, never read. Every wait has a time limit.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>

#include "framework/net/Packet.h"
#include "result.pb.h"
#include "tests/framework/net/NetTestSupport.h"

namespace NetTest {

struct Reply {
  Networks::PacketBase head;
  Result result;
};

class RawClient {
 public:
  // Connects to 127.0.0.1:port; connected() tells whether it worked.
  explicit RawClient(int port);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  [[nodiscard]] bool connected() const { return mFd >= 0; }
  // Writes every byte; false when the connection failed or the time is up.
  bool Write(std::span<const std::uint8_t> bytes, std::chrono::milliseconds timeout = kTimeout);
  // The next whole packet, parsed; nullopt on close, bad bytes or time-out.
  std::optional<Reply> Read(std::chrono::milliseconds timeout = kTimeout);
  // Writes request and reads its reply.
  std::optional<Reply> Ask(std::span<const std::uint8_t> request) {
    return Write(request) ? Read() : std::nullopt;
  }
  // True once the server has closed the connection (end of stream or reset),
  // skipping any replies still in flight; false when it stays open.
  bool ClosedByServer(std::chrono::milliseconds timeout = kTimeout);

 private:
  bool ReadExactly(std::uint8_t* to, std::size_t count, std::chrono::steady_clock::time_point deadline);

  int mFd = -1;
};

}  // namespace NetTest
