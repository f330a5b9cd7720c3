#pragma once
// A small HTTP/1.1 server on 127.0.0.1 for tests: one thread that answers each
// connection with the reply its handler gives, records what it was sent, and
// closes the connection. It stops when destroyed; every wait is bounded.

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

struct SeenRequest {
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // Values of every header with this name (any case), in order.
  std::vector<std::string> Header(std::string_view name) const;
};

struct CannedReply {
  int status = 200;
  std::string reason = "OK";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  bool hang = false;  // read the request, then never answer

  static CannedReply Ok(std::string body) { return {200, "OK", {}, std::move(body), false}; }
  static CannedReply Silence() { return {200, "OK", {}, {}, true}; }
};

class LoopbackHttpServer {
 public:
  using Handler = std::function<CannedReply(const SeenRequest&)>;

  explicit LoopbackHttpServer(Handler handler);
  ~LoopbackHttpServer();
  LoopbackHttpServer(const LoopbackHttpServer&) = delete;
  LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

  int port() const { return port_; }
  std::string Url(std::string_view target) const;
  std::vector<SeenRequest> Requests() const;

  // A loopback port that nothing listens on.
  static int ClosedPort();

 private:
  void Serve();
  std::optional<SeenRequest> ReadRequest(int connection) const;
  void Answer(int connection);
  bool Stopping() const { return stop_.load(); }

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<SeenRequest> requests_;
  std::thread thread_;
};
