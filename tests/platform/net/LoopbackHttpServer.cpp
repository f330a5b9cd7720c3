#include "LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;
// Upper bound of one wait for input, and so roughly how long a stop can go unnoticed by a waiting
// thread.
constexpr int kPollMs = 20;
constexpr auto kRequestDeadline = std::chrono::seconds(5);

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // The unsigned char parameters matter: a negative char passed to std::tolower is undefined
  // behaviour.
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

int BoundLoopbackSocket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  const int yes = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The zeroed address leaves the port at 0, which lets the kernel pick a free one; getsockname
  // then reads back its choice. The caller owns the returned descriptor.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    throw std::runtime_error("bind failed");
  }
  port = ntohs(address.sin_port);
  return fd;
}

// A closed or failed connection also counts as readable, so the recv that follows reports it. A
// timeout gives false.
bool Readable(int fd) {
  pollfd waiting{fd, POLLIN, 0};
  return ::poll(&waiting, 1, kPollMs) == 1;
}

void ParseHead(std::string_view head, SeenRequest& request) {
  std::size_t lineEnd = head.find("\r\n");
  const std::string_view first = head.substr(0, lineEnd);
  const std::size_t space = first.find(' ');
  request.method = std::string(first.substr(0, space));
  // In "GET /a HTTP/1.1" the first space is at 3 and the last at 6, so the target is the 6 - 3 - 1
  // = 2 characters from 4: "/a".
  request.target = std::string(first.substr(space + 1, first.rfind(' ') - space - 1));
  while (lineEnd != std::string_view::npos && lineEnd + 2 < head.size()) {
    const std::size_t start = lineEnd + 2;
    lineEnd = head.find("\r\n", start);
    const std::string_view line = head.substr(start, lineEnd - start);
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    std::string_view value = line.substr(colon + 1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    request.headers.emplace_back(std::string(line.substr(0, colon)), std::string(value));
  }
}

void SendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes, hence the loop. Without MSG_NOSIGNAL, a client that
    // has already closed would raise SIGPIPE and end the test process.
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}

std::string Serialise(const CannedReply& reply) {
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + ' ' + reply.reason + "\r\n";
  for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
  out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n";
  return out + reply.body;
}

}  // namespace

std::vector<std::string> SeenRequest::Header(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoreCase(key, name)) values.push_back(value);
  }
  return values;
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
  listener_ = BoundLoopbackSocket(port_);
  ::listen(listener_, 16);
  thread_ = std::thread([this] { Serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
  stop_.store(true);
  // Join before closing the listener, because Serve polls that descriptor until it leaves its
  // loop.
  thread_.join();
  ::close(listener_);
}

std::string LoopbackHttpServer::Url(std::string_view target) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(target);
}

std::vector<SeenRequest> LoopbackHttpServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

int LoopbackHttpServer::ClosedPort() {
  int port = 0;
  ::close(BoundLoopbackSocket(port));
  return port;
}

void LoopbackHttpServer::Serve() {
  while (!Stopping()) {
    if (!Readable(listener_)) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Answer(connection);
    ::close(connection);
  }
}

std::optional<SeenRequest> LoopbackHttpServer::ReadRequest(int connection) const {
  const auto deadline = Clock::now() + kRequestDeadline;
  std::string received;
  std::size_t headEnd = std::string::npos;
  std::size_t bodyLength = 0;
  SeenRequest request;
  char buffer[16384];
  // The full size is unknown until the blank line is found; then it is the head, 4 bytes of CRLF
  // CRLF and the declared body.
  while (headEnd == std::string::npos || received.size() < headEnd + 4 + bodyLength) {
    if (Stopping() || Clock::now() >= deadline) return std::nullopt;
    if (!Readable(connection)) continue;
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) return std::nullopt;
    received.append(buffer, static_cast<std::size_t>(n));
    if (headEnd != std::string::npos) continue;
    headEnd = received.find("\r\n\r\n");
    if (headEnd == std::string::npos) continue;
    ParseHead(std::string_view(received).substr(0, headEnd + 2), request);
    const std::vector<std::string> length = request.Header("Content-Length");
    bodyLength = length.empty() ? 0 : std::stoul(length.front());
  }
  request.body = received.substr(headEnd + 4, bodyLength);
  return request;
}

void LoopbackHttpServer::Answer(int connection) {
  const std::optional<SeenRequest> request = ReadRequest(connection);
  if (!request) return;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the handler runs, so a test that has its reply, or is waiting on a hung one,
    // can already find the request.
    requests_.push_back(*request);
  }
  const CannedReply reply = handler_(*request);
  if (!reply.hang) {
    SendAll(connection, Serialise(reply));
    return;
  }
  // Wait for the client to give up (it closes) or the server to stop.
  char buffer[256];
  while (!Stopping()) {
    if (Readable(connection) && ::recv(connection, buffer, sizeof buffer, 0) <= 0) return;
  }
}
