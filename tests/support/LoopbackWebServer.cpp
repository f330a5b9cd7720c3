/*
 * Serves HTTP on a loopback socket with one accepting thread and one thread per connection, each
 * handling a single request. A connection passes from Accept to Serve, which reads and records the
 * request, asks the handler for a reply and has Answer carry it out. The mutex guards the stop
 * flag, the recorded requests and the released and answered targets, and changed_ wakes the
 * threads waiting on them. Reads wait in short polls, so that Stop can join every thread.
 */
#include "LoopbackWebServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kPollMs = 10;                          // how often blocked threads look at stop
constexpr auto kRequestLimit = std::chrono::seconds(5);  // to read one request
constexpr auto kHoldLimit = std::chrono::seconds(20);    // a held or silent reply at most

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // The parameters are unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

// The port in the address stays 0, so the system picks a free one and getsockname reads it back.
// The socket is bound but not yet listening, and the caller must close it.
int BoundLoopbackSocket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    throw std::runtime_error("bind failed");
  }
  port = ntohs(address.sin_port);
  return fd;
}

// False may just mean that nothing came within kPollMs, so callers loop. A closed peer also counts
// as readable, and recv then reports the end.
bool Readable(int fd) {
  pollfd waiting{fd, POLLIN, 0};
  return ::poll(&waiting, 1, kPollMs) == 1;
}

// Expects the head with the line end of its last header but without the blank line. In "GET /a
// HTTP/1.1" the spaces are at 3 and 6, so the target is the 2 characters from 4, "/a". Lines
// without a colon are skipped.
void ParseHead(std::string_view head, ServedRequest& request) {
  std::size_t lineEnd = head.find("\r\n");
  const std::string_view first = head.substr(0, lineEnd);
  const std::size_t space = first.find(' ');
  request.method = std::string(first.substr(0, space));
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

bool SendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a closed peer an
    // error here instead of a SIGPIPE that would end the test program.
    const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

std::string Serialise(const ServedReply& reply) {
  std::string out = "HTTP/1.1 " + std::to_string(reply.status) + ' ' + reply.reason + "\r\n";
  for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
  if (reply.sendLength) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
  return out + "Connection: close\r\n\r\n" + reply.body;
}

}  // namespace

std::vector<std::string> ServedRequest::Header(std::string_view name) const {
  std::vector<std::string> values;
  for (const auto& [key, value] : headers) {
    if (EqualsIgnoreCase(key, name)) values.push_back(value);
  }
  return values;
}

LoopbackWebServer::LoopbackWebServer(Handler handler) : handler_(std::move(handler)) {
  listener_ = BoundLoopbackSocket(port_);
  ::listen(listener_, 64);
  // Started last, because the thread uses the listener at once.
  acceptor_ = std::thread([this] { Accept(); });
}

LoopbackWebServer::~LoopbackWebServer() { Stop(); }

void LoopbackWebServer::Stop() {
  {
    std::lock_guard lock(mutex_);
    // Lets the destructor run after an explicit Stop without joining the threads twice.
    if (stopping_) return;
    stopping_ = true;
  }
  changed_.notify_all();
  acceptor_.join();  // no connection is added after this
  // Joined without holding the mutex, since the connection threads need it to see the stop flag
  // and finish.
  for (std::thread& connection : connections_) connection.join();
  ::close(listener_);
}

std::string LoopbackWebServer::Url(std::string_view target) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(target);
}

std::vector<ServedRequest> LoopbackWebServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackWebServer::Release(const std::string& target) {
  {
    std::lock_guard lock(mutex_);
    released_.insert(target);
  }
  changed_.notify_all();
}

bool LoopbackWebServer::Answered(const std::string& target) const {
  std::lock_guard lock(mutex_);
  return answered_.contains(target);
}

int LoopbackWebServer::ClosedPort() {
  // The socket closes before the number is returned, so connecting is refused as long as no other
  // program takes the port.
  int port = 0;
  ::close(BoundLoopbackSocket(port));
  return port;
}

void LoopbackWebServer::Accept() {
  for (;;) {
    if (Stopping()) return;
    // Accepting only when a client is waiting keeps the thread from blocking, so it looks at the
    // stop flag about every 10 ms.
    if (!Readable(listener_)) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::lock_guard lock(mutex_);
    // The socket is closed here however Serve returns. That close also marks the end of a body
    // sent without Content-Length.
    connections_.emplace_back([this, connection] {
      Serve(connection);
      ::close(connection);
    });
  }
}

bool LoopbackWebServer::WaitFor(const std::function<bool()>& ready, Clock::time_point deadline) {
  std::unique_lock lock(mutex_);
  // ready runs with the mutex held, so it may read the guarded sets but must not lock the mutex
  // itself.
  changed_.wait_until(lock, deadline, [&] { return stopping_ || ready(); });
  return !stopping_ && ready();
}

void LoopbackWebServer::Serve(int connection) {
  ServedRequest request;
  if (!ReadRequest(connection, request)) return;
  {
    std::lock_guard lock(mutex_);
    // Recorded before the handler runs, so a test also sees requests that are never answered.
    requests_.push_back(request);
  }
  changed_.notify_all();
  // The handler is called without the lock, so it can call Requests or Release itself.
  Answer(connection, request, handler_(request));
}

bool LoopbackWebServer::ReadRequest(int connection, ServedRequest& request) const {
  const auto deadline = Clock::now() + kRequestLimit;
  std::string received;
  std::size_t headEnd = std::string::npos;
  std::size_t bodyLength = 0;
  char buffer[16384];
  // Reads until the blank line, then until the whole body is in. With the blank line's marker at
  // 100 and a Content-Length of 5, it needs 100 + 4 + 5 = 109 bytes.
  while (headEnd == std::string::npos || received.size() < headEnd + 4 + bodyLength) {
    if (Stopping() || Clock::now() >= deadline) return false;
    if (!Readable(connection)) continue;
    const ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
    if (n <= 0) return false;
    received.append(buffer, static_cast<std::size_t>(n));
    if (headEnd != std::string::npos) continue;
    headEnd = received.find("\r\n\r\n");
    if (headEnd == std::string::npos) continue;
    ParseHead(std::string_view(received).substr(0, headEnd + 2), request);
    const std::vector<std::string> length = request.Header("Content-Length");
    bodyLength = length.empty() ? 0 : std::stoul(length.front());
  }
  request.body = received.substr(headEnd + 4, bodyLength);
  return true;
}

void LoopbackWebServer::Answer(int connection, const ServedRequest& request,
                               const ServedReply& reply) {
  using Kind = ServedReply::Answer;
  const auto start = Clock::now();
  switch (reply.answer) {
    case Kind::Dropped:
      return;
    case Kind::Never: {
      // Until the client gives up (it closes) or the server stops.
      char buffer[256];
      while (!Stopping() && Clock::now() < start + kHoldLimit) {
        // Whatever the client still sends is thrown away; only its closing or an error ends the
        // wait early.
        if (Readable(connection) && ::recv(connection, buffer, sizeof buffer, 0) <= 0) return;
      }
      return;
    }
    case Kind::Held:
      // Released targets stay in the set, so a release made before the request lets it through at
      // once, as it does later requests for the same target.
      if (!WaitFor([&] { return released_.contains(request.target); }, start + kHoldLimit)) return;
      break;
    case Kind::Now:
      // The condition is never true, so this sleeps for the delay but wakes early on Stop. Its
      // result is false either way, so the stop flag is checked separately.
      WaitFor([] { return false; }, start + reply.delay);
      if (Stopping()) return;
      break;
  }
  if (!SendAll(connection, Serialise(reply))) return;
  {
    std::lock_guard lock(mutex_);
    // Reached only when every byte was handed to the socket; a failed send leaves the target
    // unanswered.
    answered_.insert(request.target);
  }
  changed_.notify_all();
}

bool LoopbackWebServer::Stopping() const {
  std::lock_guard lock(mutex_);
  return stopping_;
}
