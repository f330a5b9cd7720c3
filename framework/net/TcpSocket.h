#pragma once
// Thin wrappers over the POSIX socket calls of the TCP transport. Every
// failure throws NetException with the system's reason.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "framework/net/Bytes.h"

namespace Networks {

class TcpSocket {
 public:
  // A new stream socket of family (AF_INET or AF_INET6) for TCP.
  [[nodiscard]] static int Open(int family);

  // Resolves host (a name or an address) within family and connects fd to
  // the first address that accepts, then turns on TCP_NODELAY. Blocks until
  // connected; throws SocketClosedException as soon as cancelFd (an eventfd)
  // becomes readable, and NetException "connect timed out" when timeout
  // (when above zero) passes first.
  static void Connect(int fd, const std::string& host, std::int32_t port, int family, int cancelFd,
                      std::chrono::milliseconds timeout = std::chrono::milliseconds(0));

  // Writes every packet whole, in order, gathering many into each call;
  // MSG_NOSIGNAL, so a lost peer is an error, not a signal.
  static void SendAll(int fd, std::span<const Bytes> packets);

  // Reads at most max bytes; 0 when the peer closed its side.
  [[nodiscard]] static std::size_t Receive(int fd, std::uint8_t* to, std::size_t max);

  // Ends both directions: a blocked read returns 0 and a pending connect aborts.
  static void Shutdown(int fd);
  static void Close(int fd);
};

}  // namespace Networks
