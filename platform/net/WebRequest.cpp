/*
 * Wraps one HTTP or local file transfer, from building the request to reading the reply. The state
 * lives in a heap-allocated WebTransfer whose stage goes from Created through Running to Done, and
 * a request can be sent only once. Send hands the transfer to the shared queue, which PollAll
 * drives, while SendAndWait runs it on the calling thread without the queue. Most methods use
 * transfer_ unchecked, so a moved-from request may only be destroyed or assigned to.
 */
#include "platform/net/WebRequest.h"

#include <algorithm>
#include <new>

#include "platform/console/Console.h"
#include "platform/net/WebRequestQueue.h"
#include "platform/net/WebTransfer.h"
#include "platform/util/TextCase.h"

namespace {

bool IsHeaderValue(std::string_view value) {
  // A line break would end the header early and let the rest pass as another one. The explicit
  // length 3 is needed because the set contains a NUL, where a plain literal would stop.
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// The pointer leads into the vector, so it holds only until the headers change.
const WebHeader* FindHeader(const std::vector<WebHeader>& headers, std::string_view name) {
  const auto it = std::ranges::find_if(
      headers, [&](const WebHeader& header) { return EqualsIgnoreCase(header.name, name); });
  return it == headers.end() ? nullptr : &*it;
}

// Escaping both parts keeps '&' and '=' free to act as separators: the name "a b" with the value
// "x&y" becomes "a%20b=x%26y".
std::string EncodeForm(const WebForm& form) {
  std::string body;
  for (const auto& [name, value] : form) {
    if (!body.empty()) body += '&';
    body += WebRequest::EscapeURL(name) + '=' + WebRequest::EscapeURL(value);
  }
  return body;
}

}  // namespace

WebRequest WebRequest::Get(std::string url) { return WebRequest("GET", std::move(url)); }

WebRequest WebRequest::Post(std::string url, const WebForm& form) {
  WebRequest request("POST", std::move(url));
  request.transfer_->body = EncodeForm(form);
  request.SetRequestHeader("Content-Type", kFormContentType);
  return request;
}

WebRequest WebRequest::Post(std::string url, std::string_view text, std::string_view contentType) {
  WebRequest request("POST", std::move(url));
  request.transfer_->body = EscapeURL(text);
  request.SetRequestHeader("Content-Type", contentType);
  return request;
}

WebRequest::WebRequest(std::string method, std::string url)
    : transfer_(std::make_unique<WebTransfer>(std::move(method), std::move(url))) {}

WebRequest::~WebRequest() {
  // The queue works on a reference to the transfer, so a running one must be cancelled before its
  // memory is freed. transfer_ is null after a move.
  if (transfer_ && transfer_->stage == WebTransfer::Stage::Running) {
    WebRequestQueue::Instance().Cancel(*transfer_);
  }
}

// Only the pointer moves; the WebTransfer keeps its address, so a request can be moved while the
// queue is running it.
WebRequest::WebRequest(WebRequest&&) noexcept = default;

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
  if (this != &other) {
    // Takes over the old transfer, so that its destructor cancels it if it is still running.
    WebRequest discarded(std::move(*this));
    transfer_ = std::move(other.transfer_);
  }
  return *this;
}

bool WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
  // A refused header leaves an earlier one of the same name in place.
  if (!WebTransfer::IsToken(name) || !IsHeaderValue(value)) {
    Console::Error("WebRequest: refused the header \"" + std::string(name) + "\" of " +
                   transfer_->url + ": it would break the request");
    return false;
  }
  auto& headers = transfer_->requestHeaders;
  // Header names ignore case, so setting "content-type" replaces an existing "Content-Type"
  // instead of sending both.
  std::erase_if(headers,
                [&](const WebHeader& header) { return EqualsIgnoreCase(header.name, name); });
  headers.push_back({std::string(name), std::string(value)});
  return true;
}

std::optional<std::string> WebRequest::GetRequestHeader(std::string_view name) const {
  const WebHeader* header = FindHeader(transfer_->requestHeaders, name);
  return header ? std::optional(header->value) : std::nullopt;
}

void WebRequest::SetTimeout(std::chrono::milliseconds timeout) {
  // Negative timeouts become zero.
  transfer_->timeout = std::max(timeout, std::chrono::milliseconds::zero());
}

std::chrono::milliseconds WebRequest::timeout() const { return transfer_->timeout; }

void WebRequest::SetMaxReplyBytes(std::size_t bytes) { transfer_->maxReplyBytes = bytes; }

std::size_t WebRequest::maxReplyBytes() const { return transfer_->maxReplyBytes; }

void WebRequest::Send() {
  if (transfer_->stage != WebTransfer::Stage::Created) {
    Console::Error("WebRequest: " + transfer_->url + " was already sent");
    return;
  }
  WebRequestQueue::Instance().Start(*transfer_);
}

// Blocks the caller until the transfer ends. As the queue is not involved, the stage is set to
// Running here, and curl runs only if Prepare returns a handle.
void WebRequest::SendAndWait() {
  WebTransfer& transfer = *transfer_;
  if (transfer.stage != WebTransfer::Stage::Created) {
    Console::Error("WebRequest: " + transfer.url + " was already sent");
    return;
  }
  transfer.stage = WebTransfer::Stage::Running;
  if (transfer.IsLocalFile()) {
    transfer.FinishLocalFile();
  } else if (CURL* easy = transfer.Prepare()) {
    transfer.Finish(curl_easy_perform(easy));
  }
}

// Has an effect only while the transfer is running. The queue lets go of it first; only then are
// its resources released and the failure recorded.
void WebRequest::Abort() {
  if (transfer_->stage != WebTransfer::Stage::Running) return;
  WebRequestQueue::Instance().Cancel(*transfer_);
  transfer_->Release();
  transfer_->Fail(Result::ConnectionError, "Request aborted");
}

// WebReplyPump calls this once per frame.
void WebRequest::PollAll() { WebRequestQueue::Instance().Poll(); }

bool WebRequest::isDone() const { return transfer_->stage == WebTransfer::Stage::Done; }

// Not the opposite of isDone(): before Send both are false.
bool WebRequest::keepWaiting() const { return transfer_->stage == WebTransfer::Stage::Running; }

WebRequest::Result WebRequest::result() const { return transfer_->result; }

const std::string& WebRequest::error() const { return transfer_->error; }

long WebRequest::responseCode() const { return transfer_->responseCode; }

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
  const WebHeader* header = FindHeader(transfer_->responseHeaders, name);
  return header ? std::optional(header->value) : std::nullopt;
}

const std::vector<WebHeader>& WebRequest::GetResponseHeaders() const {
  return transfer_->responseHeaders;
}

// A view of the same bytes that text() returns, without a copy; it must not outlive the transfer.
std::span<const std::uint8_t> WebRequest::data() const {
  const std::string& bytes = transfer_->data;
  return {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()};
}

const std::string& WebRequest::text() const { return transfer_->data; }

std::optional<std::chrono::steady_clock::time_point> WebRequest::sentAt() const {
  return transfer_->sentAt;
}

std::optional<std::chrono::steady_clock::time_point> WebRequest::receivedAt() const {
  return transfer_->receivedAt;
}

std::uint64_t WebRequest::completionOrder() const { return transfer_->completionOrder; }

const std::string& WebRequest::url() const { return transfer_->url; }

const std::string& WebRequest::method() const { return transfer_->method; }

std::string WebRequest::EscapeURL(std::string_view text) {
  std::string escaped;
  // libcurl takes an int length: long texts go through in pieces.
  constexpr std::size_t kPiece = 1 << 20;
  // An empty text never enters the loop, which matters because libcurl reads a length of 0 as a
  // request to call strlen. Bytes are escaped one by one, so a cut inside a multi-byte character
  // does no harm.
  for (std::size_t at = 0; at < text.size(); at += kPiece) {
    const std::string_view piece = text.substr(at, kPiece);
    char* part = curl_easy_escape(nullptr, piece.data(), static_cast<int>(piece.size()));
    if (!part) throw std::bad_alloc();
    escaped += part;
    // The buffer comes from libcurl's allocator and has to go back through curl_free.
    curl_free(part);
  }
  return escaped;
}
