#pragma once
// An HTTP/1.1 server on 127.0.0.1 (a port the system picks) for tests of web
// clients. It answers every connection on a thread of its own, so several
// requests can be in flight at once, each with the reply the handler gives:
// answered at once, after a delay, when the test releases it, never, or with
// the connection closed unanswered. It records what it was sent. Every wait is
// bounded, and Stop (or the destructor) ends every connection.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

struct ServedRequest {
  std::string method;
  std::string target;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // Values of every header with this name (any case), in order.
  [[nodiscard]] std::vector<std::string> Header(std::string_view name) const;
};

struct ServedReply {
  enum class Answer {
    Now,      // after delay
    Held,     // when the test calls Release(target)
    Never,    // keeps the connection open until the client or the server ends it
    Dropped,  // closes the connection without a reply
  };

  int status = 200;
  std::string reason = "OK";
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  Answer answer = Answer::Now;
  std::chrono::milliseconds delay{0};
  bool sendLength = true;  // false: no Content-Length, the body ends with the connection

  static ServedReply Ok(std::string body) {
    ServedReply reply;
    reply.body = std::move(body);
    return reply;
  }
  static ServedReply With(Answer answer) {
    ServedReply reply;
    reply.answer = answer;
    return reply;
  }
};

class LoopbackWebServer {
 public:
  using Handler = std::function<ServedReply(const ServedRequest&)>;

  // The handler runs on the connection's thread.
  explicit LoopbackWebServer(Handler handler);
  ~LoopbackWebServer();
  LoopbackWebServer(const LoopbackWebServer&) = delete;
  LoopbackWebServer& operator=(const LoopbackWebServer&) = delete;

  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] std::string Url(std::string_view target) const;
  [[nodiscard]] std::vector<ServedRequest> Requests() const;

  // Lets the held reply to target go (now, or as soon as it is asked for).
  void Release(const std::string& target);
  // Whether the reply to target has been written whole.
  [[nodiscard]] bool Answered(const std::string& target) const;

  // Ends every connection and closes the port: later connects are refused.
  void Stop();

  // A loopback port that nothing listens on.
  static int ClosedPort();

 private:
  void Accept();
  void Serve(int connection);
  bool ReadRequest(int connection, ServedRequest& request) const;
  // Waits until ready() or the server stops, at most until deadline; true when ready.
  bool WaitFor(const std::function<bool()>& ready, std::chrono::steady_clock::time_point deadline);
  void Answer(int connection, const ServedRequest& request, const ServedReply& reply);
  [[nodiscard]] bool Stopping() const;

  Handler handler_;
  int listener_ = -1;
  int port_ = 0;

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::vector<ServedRequest> requests_;
  std::set<std::string> released_;
  std::set<std::string> answered_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};
