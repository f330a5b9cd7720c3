#pragma once
// An in-test server on the loopback interface that a transport connects to:
// the test decides byte by byte what it writes and reads what arrives. Every
// blocking call has a time limit. Test thread only.

#include <chrono>
#include <cstdint>
#include <span>

#include "framework/net/Bytes.h"
#include "tests/framework/net/NetTestSupport.h"

namespace NetTest {

class LoopbackPeer {
 public:
  // Listens on 127.0.0.1 (or ::1) at a free port.
  explicit LoopbackPeer(bool ipv6 = false);
  ~LoopbackPeer();
  LoopbackPeer(const LoopbackPeer&) = delete;
  LoopbackPeer& operator=(const LoopbackPeer&) = delete;

  [[nodiscard]] int port() const { return mPort; }

  // Accepts the next connection, closing any earlier one; false on time-out.
  bool Accept(std::chrono::milliseconds timeout = kTimeout);
  void Write(std::span<const std::uint8_t> bytes);
  // Reads until count bytes arrived, the peer closed, or the time is up.
  Networks::Bytes Read(std::size_t count, std::chrono::milliseconds timeout = kTimeout);
  // Closes the accepted connection in order (FIN), or with a reset (RST).
  void CloseClient();
  void ResetClient();
  // Stops listening, so a connect to port() is refused.
  void StopListening();
  // Listens on port() again after StopListening.
  void Relisten();

 private:
  int mListen = -1;
  int mClient = -1;
  int mPort = 0;
  bool mIpv6 = false;
};

}  // namespace NetTest
