#pragma once
// The HTTP(S) client: one request, its reply and its outcome.
//
// Send starts the transfer; the runtime's WebReplyPump calls PollAll once per
// frame, which moves every running transfer on and finishes those that are
// complete, so a request finishes across frames on the main thread and a
// stepped routine can wait on it (keepWaiting). SendAndWait runs the transfer
// on the calling thread instead, from any thread.
//
// A URL without a scheme ("assets/packaged/filelist.txt") is a local file: its
// bytes are the reply, read when the request finishes (status 0).
//
// Decoding is the caller's: an image or bundle GET takes data() and decodes it.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Form fields in the order they are sent.
using WebForm = std::vector<std::pair<std::string, std::string>>;

struct WebHeader {
  std::string name;
  std::string value;
};

struct WebTransfer;

class WebRequest {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

  static constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";

  static WebRequest Get(std::string url);
  // POST of the fields URL-encoded as kFormContentType.
  static WebRequest Post(std::string url, const WebForm& form);
  // POST of text, percent-encoded as UTF-8 form data, with this Content-Type.
  static WebRequest Post(std::string url, std::string_view text,
                         std::string_view contentType = kFormContentType);

  WebRequest(std::string method, std::string url);
  ~WebRequest();  // a running request is aborted
  WebRequest(WebRequest&&) noexcept;
  WebRequest& operator=(WebRequest&&) noexcept;

  // Sets a request header, replacing one of the same name (any case). A name
  // or value that would break the header block is refused with an error and
  // false.
  bool SetRequestHeader(std::string_view name, std::string_view value);
  [[nodiscard]] std::optional<std::string> GetRequestHeader(std::string_view name) const;
  // Longest time the whole transfer may take; zero means no limit.
  void SetTimeout(std::chrono::milliseconds timeout);
  [[nodiscard]] std::chrono::milliseconds timeout() const;
  // Largest reply body kept, in bytes; a longer one ends the request as a
  // DataProcessingError. Zero means no limit.
  void SetMaxReplyBytes(std::size_t bytes);
  [[nodiscard]] std::size_t maxReplyBytes() const;

  // Starts the transfer on the frame's request queue; main thread. A request
  // is sent once: sending again reports an error and changes nothing.
  void Send();
  // Runs the transfer to its end on the calling thread; any thread.
  void SendAndWait();
  // Ends a running request as a ConnectionError.
  void Abort();
  // Moves every sent request on and finishes the complete ones; once per frame.
  static void PollAll();

  [[nodiscard]] bool isDone() const;
  // True while the request is running: what a stepped routine waits on.
  [[nodiscard]] bool keepWaiting() const;
  [[nodiscard]] Result result() const;
  // Empty unless the request failed: the transport's message, or the status
  // line ("HTTP/1.1 404 Not Found") of an HTTP error.
  [[nodiscard]] const std::string& error() const;
  // The HTTP status of the final reply; 0 when there was none.
  [[nodiscard]] long responseCode() const;
  [[nodiscard]] std::optional<std::string> GetResponseHeader(std::string_view name) const;
  // The final reply's headers in the order received.
  [[nodiscard]] const std::vector<WebHeader>& GetResponseHeaders() const;
  [[nodiscard]] std::span<const std::uint8_t> data() const;
  [[nodiscard]] const std::string& text() const;

  // When the final request went out to the server (its connection ready) and
  // when the first byte of the final reply came in, on the monotonic clock;
  // empty when there was no such moment (a local file, a failed connect).
  // Polled requests see the reply when the frame polls, not sooner.
  [[nodiscard]] std::optional<std::chrono::steady_clock::time_point> sentAt() const;
  [[nodiscard]] std::optional<std::chrono::steady_clock::time_point> receivedAt() const;
  // The place of this request among every request of the process that has
  // finished: 1 for the first, then 2, ...; 0 while it is not done. Requests
  // finished in one poll are numbered in the order they finished.
  [[nodiscard]] std::uint64_t completionOrder() const;

  [[nodiscard]] const std::string& url() const;
  [[nodiscard]] const std::string& method() const;

  // Percent-encodes every byte but letters, digits and "-._~".
  static std::string EscapeURL(std::string_view text);

 private:
  std::unique_ptr<WebTransfer> transfer_;
};
