/*
 * Implements a small blocking TCP server on loopback with one listening socket and at most one
 * accepted client. Relisten opens the listener, Accept fills the client slot, and Write and Read
 * then work on that client. Either socket is -1 while closed, which lets the close functions run
 * repeatedly. The port chosen at the first bind is remembered, so a later Relisten returns to the
 * same one.
 */
#include "tests/framework/net/LoopbackPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <string>

namespace NetTest {
namespace {

// Must directly follow the system call it tests, because it reports errno, which a later call may
// overwrite.
void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + std::to_string(errno));
}

bool WaitReadable(int fd, std::chrono::milliseconds timeout) {
  pollfd p{fd, POLLIN, 0};
  // A time-out and a poll error both give false. A closed connection counts as readable, and the
  // following recv then reports the end.
  return poll(&p, 1, static_cast<int>(timeout.count())) > 0;
}

}  // namespace

LoopbackPeer::LoopbackPeer(bool ipv6) : mIpv6(ipv6) { Relisten(); }

void LoopbackPeer::Relisten() {
  StopListening();
  const bool ipv6 = mIpv6;
  mListen = socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  Check(mListen >= 0, "socket");
  const int on = 1;
  // Allows binding the remembered port again while old connections on it are still winding down.
  setsockopt(mListen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_storage address{};
  socklen_t length = 0;
  if (ipv6) {
    auto* a = reinterpret_cast<sockaddr_in6*>(&address);
    a->sin6_family = AF_INET6;
    a->sin6_addr = in6addr_loopback;
    // mPort is 0 on the first call, which asks the system for a free port; after that it holds the
    // port to take again.
    a->sin6_port = htons(static_cast<std::uint16_t>(mPort));
    length = sizeof *a;
  } else {
    auto* a = reinterpret_cast<sockaddr_in*>(&address);
    a->sin_family = AF_INET;
    a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a->sin_port = htons(static_cast<std::uint16_t>(mPort));
    length = sizeof *a;
  }
  Check(bind(mListen, reinterpret_cast<sockaddr*>(&address), length) == 0, "bind");
  Check(listen(mListen, 8) == 0, "listen");
  // Reads back the address actually bound, the one way to learn which port the system picked.
  Check(getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &length) == 0, "getsockname");
  mPort = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&address)->sin6_port
                     : reinterpret_cast<sockaddr_in*>(&address)->sin_port);
}

LoopbackPeer::~LoopbackPeer() {
  CloseClient();
  StopListening();
}

bool LoopbackPeer::Accept(std::chrono::milliseconds timeout) {
  // The earlier client goes even if no new one arrives in time.
  CloseClient();
  if (!WaitReadable(mListen, timeout)) return false;
  mClient = accept4(mListen, nullptr, nullptr, SOCK_CLOEXEC);
  return mClient >= 0;
}

void LoopbackPeer::Write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a write to a closed connection into an error for Check instead of a
    // signal that would end the test program.
    const ssize_t sent = send(mClient, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    Check(sent > 0, "send");
    // send may take a part of the bytes; the loop goes on with the rest.
    bytes = bytes.subspan(static_cast<std::size_t>(sent));
  }
}

Networks::Bytes LoopbackPeer::Read(std::size_t count, std::chrono::milliseconds timeout) {
  Networks::Bytes got;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (got.size() < count) {
    // The time left is worked out anew in each round, so many small arrivals cannot stretch the
    // total wait.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0 || !WaitReadable(mClient, left)) break;
    std::uint8_t chunk[4096];
    // Asks for no more than is still missing, so bytes beyond count stay in the socket for the
    // next Read.
    const ssize_t n = recv(mClient, chunk, std::min(sizeof chunk, count - got.size()), 0);
    if (n <= 0) break;
    got.insert(got.end(), chunk, chunk + n);
  }
  return got;
}

void LoopbackPeer::CloseClient() {
  if (mClient < 0) return;
  close(mClient);
  mClient = -1;
}

void LoopbackPeer::ResetClient() {
  // Lingering switched on with a time of 0 makes close drop the connection with a reset instead of
  // the orderly end.
  const linger hard{1, 0};
  setsockopt(mClient, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
  CloseClient();
}

void LoopbackPeer::StopListening() {
  if (mListen < 0) return;
  close(mListen);
  mListen = -1;
}

}  // namespace NetTest
