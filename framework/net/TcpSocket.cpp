/*
 * Carries TCP traffic over file descriptors that the caller owns: open one, connect it, send and
 * receive, then shut down and close. No state is kept between calls. Connecting runs in
 * non-blocking mode so that a single poll can watch the socket, the cancel descriptor and the
 * deadline together; on success the descriptor is blocking again, which the send and receive loops
 * rely on.
 */
#include "framework/net/TcpSocket.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

#include "framework/net/NetException.h"

namespace Networks {
namespace {

// Takes the code as an argument because a failed connect may report it through SO_ERROR instead of
// errno.
[[noreturn]] void ThrowErrno(const std::string& what, int error) {
  throw NetException(what + ": " + std::strerror(error));
}

void SetNonBlocking(int fd, bool on) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) < 0) {
    ThrowErrno("can't set the socket mode", errno);
  }
}

using AddressList = std::unique_ptr<addrinfo, decltype(&freeaddrinfo)>;

AddressList Resolve(const std::string& host, std::int32_t port, int family) {
  addrinfo hints{};
  hints.ai_family = family;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* found = nullptr;
  const int error = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found);
  // getaddrinfo returns codes of its own, which strerror would misread.
  if (error != 0) throw NetException("can't resolve " + host + ": " + gai_strerror(error));
  return {found, &freeaddrinfo};
}

using Clock = std::chrono::steady_clock;

// Milliseconds left until deadline for poll: -1 without one.
int PollTimeout(std::optional<Clock::time_point> deadline) {
  if (!deadline) return -1;
  // Rounds up, so that 0.4 ms left becomes 1 and not 0, which would report a timeout early. A
  // passed deadline is clamped to 0, because a negative value makes poll wait forever.
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(*deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// Waits for a non-blocking connect to finish; 0 or the connect's error.
int AwaitConnect(int fd, int cancelFd, std::optional<Clock::time_point> deadline) {
  pollfd fds[2] = {{fd, POLLOUT, 0}, {cancelFd, POLLIN, 0}};
  int ready = 0;
  // The timeout is worked out again on each retry, so signals don't stretch the wait past the
  // deadline.
  while ((ready = poll(fds, 2, PollTimeout(deadline))) < 0) {
    if (errno != EINTR) ThrowErrno("can't wait for the connection", errno);
  }
  // Tested before the outcome of the connect, so cancelling wins when both descriptors are ready.
  if (fds[1].revents != 0) throw SocketClosedException("the socket was closed during connect");
  if (ready == 0) throw NetException("connect timed out");
  int error = 0;
  socklen_t length = sizeof error;
  // POLLOUT only tells that the connect has ended, well or badly; SO_ERROR holds the result.
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) < 0) return errno;
  return error;
}

// A refusal comes back as a value so that Connect can go on to the next address; a cancel or a
// timeout throws and ends the whole attempt.
int ConnectOne(int fd, const addrinfo& address, int cancelFd, std::optional<Clock::time_point> deadline) {
  if (connect(fd, address.ai_addr, address.ai_addrlen) == 0) return 0;
  if (errno != EINPROGRESS) return errno;
  return AwaitConnect(fd, cancelFd, deadline);
}

}  // namespace

int TcpSocket::Open(int family) {
  const int fd = socket(family, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) ThrowErrno("can't create a socket", errno);
  return fd;
}

void TcpSocket::Connect(int fd, const std::string& host, std::int32_t port, int family, int cancelFd,
                        std::chrono::milliseconds timeout) {
  std::optional<Clock::time_point> deadline;
  // The clock starts before the lookup and is shared by every address: with a timeout of 5 s and a
  // lookup of 2 s, 3 s are left for all of them together.
  if (timeout.count() > 0) deadline = Clock::now() + timeout;
  const AddressList addresses = Resolve(host, port, family);
  SetNonBlocking(fd, true);
  int error = 0;
  for (const addrinfo* address = addresses.get(); address != nullptr; address = address->ai_next) {
    error = ConnectOne(fd, *address, cancelFd, deadline);
    if (error == 0) break;
  }
  if (error != 0) ThrowErrno("can't connect to " + host + ":" + std::to_string(port), error);
  SetNonBlocking(fd, false);
  const int on = 1;
  // Turns off Nagle's algorithm, so a small packet isn't held back until earlier data is
  // acknowledged.
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

void TcpSocket::SendAll(int fd, std::span<const Bytes> packets) {
  constexpr std::size_t kGather = 64;
  std::size_t next = 0;    // first packet not fully written
  std::size_t offset = 0;  // bytes of it already written
  while (next < packets.size()) {
    iovec parts[kGather];
    std::size_t count = 0;
    for (std::size_t i = next; i < packets.size() && count < kGather; ++i) {
      // Only the first packet of a batch can be partly written already.
      const std::size_t skip = i == next ? offset : 0;
      parts[count++] = {const_cast<std::uint8_t*>(packets[i].data()) + skip, packets[i].size() - skip};
    }
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = count;
    const ssize_t sent = sendmsg(fd, &message, MSG_NOSIGNAL);
    if (sent < 0) {
      // Nothing was written, and next and offset are unchanged, so the same bytes are offered
      // again.
      if (errno == EINTR) continue;
      ThrowErrno("send failed", errno);
    }
    // Moves past what the call wrote. With packets of 10, 0 and 5 bytes and 12 sent, the first two
    // are passed, offset becomes 2, and the next call starts at the third byte of the last packet.
    // An empty packet is passed even with nothing left.
    for (auto left = static_cast<std::size_t>(sent); next < packets.size();) {
      const std::size_t rest = packets[next].size() - offset;
      if (left < rest) {
        offset += left;
        break;
      }
      left -= rest;
      offset = 0;
      ++next;
    }
  }
}

// A max of 0 would also give 0, which the caller couldn't tell from the peer's close.
std::size_t TcpSocket::Receive(int fd, std::uint8_t* to, std::size_t max) {
  while (true) {
    const ssize_t got = recv(fd, to, max, 0);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) ThrowErrno("receive failed", errno);
  }
}

void TcpSocket::Shutdown(int fd) { shutdown(fd, SHUT_RDWR); }

void TcpSocket::Close(int fd) {
  // Not retried on EINTR: Linux has released the descriptor by then, and its number may already
  // belong to another thread's file.
  if (close(fd) < 0 && errno != EINTR) ThrowErrno("can't close the socket", errno);
}

}  // namespace Networks
