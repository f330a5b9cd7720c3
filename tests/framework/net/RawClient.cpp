/*
 * Gives the network tests a plain blocking TCP socket to loopback, with a poll before each
 * transfer so that the wait is bounded. Each timed call turns its timeout into one deadline shared
 * by its whole loop, so a peer that trickles bytes cannot stretch the wait. Read fetches a
 * fixed-size head, asks the framing code for the full size, then fetches the rest and has it
 * parsed.
 */
#include "tests/framework/net/RawClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "framework/net/MessageParser.h"
#include "framework/net/PacketFraming.h"

namespace NetTest {
namespace {

int Remaining(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

RawClient::RawClient(int port) {
  mFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  if (mFd >= 0 && connect(mFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(mFd);
    mFd = -1;
  }
}

RawClient::~RawClient() {
  if (mFd >= 0) close(mFd);
}

bool RawClient::Write(std::span<const std::uint8_t> bytes, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!bytes.empty()) {
    pollfd p{mFd, POLLOUT, 0};
    if (poll(&p, 1, Remaining(deadline)) <= 0) return false;
    // The socket is blocking, so without MSG_DONTWAIT a large send could stall past the deadline.
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end
    // the test process.
    const ssize_t sent = send(mFd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (sent < 0 && (errno == EAGAIN || errno == EINTR)) continue;
    if (sent <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(sent));
  }
  return true;
}

// On failure the bytes already received stay consumed, so a later Read would start in the middle
// of a packet.
bool RawClient::ReadExactly(std::uint8_t* to, std::size_t count, std::chrono::steady_clock::time_point deadline) {
  while (count > 0) {
    pollfd p{mFd, POLLIN, 0};
    if (poll(&p, 1, Remaining(deadline)) <= 0) return false;
    const ssize_t got = recv(mFd, to, count, 0);
    if (got <= 0) return false;
    to += got;
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

std::optional<Reply> RawClient::Read(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  Networks::Bytes packet(Networks::DEF::HEAD_SIZE);
  if (!ReadExactly(packet.data(), packet.size(), deadline)) return std::nullopt;
  const std::size_t needed = Networks::PacketFraming::Needed(packet);
  // Checked before the resize, so a corrupt length above 67,108,864 bytes fails here instead of
  // allocating that much.
  if (needed > (64u << 20)) return std::nullopt;
  packet.resize(needed);
  if (!ReadExactly(packet.data() + Networks::DEF::HEAD_SIZE, needed - Networks::DEF::HEAD_SIZE, deadline)) {
    return std::nullopt;
  }
  Networks::FramedPacket framed;
  if (Networks::PacketFraming::Next(packet, framed) != Networks::PacketFraming::Status::Complete) return std::nullopt;
  Reply reply;
  reply.head = framed.head;
  if (!Networks::MessageParser::Parse(framed.body.data(), framed.body.size(), reply.result)) return std::nullopt;
  return reply;
}

bool RawClient::ClosedByServer(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::uint8_t chunk[4096];
  while (true) {
    pollfd p{mFd, POLLIN, 0};
    if (poll(&p, 1, Remaining(deadline)) <= 0) return false;
    const ssize_t got = recv(mFd, chunk, sizeof chunk, 0);
    if (got <= 0) return true;
  }
}

}  // namespace NetTest
