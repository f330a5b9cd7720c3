/*
 * Carries one request from setup to a recorded outcome. Prepare builds the curl handle and hands
 * this object's address to the callbacks, so the object must stay in place until Release. While
 * libcurl runs, OnHeader and OnBody collect the reply, and Finish then turns the curl code and
 * HTTP status into one result. Local files bypass libcurl and fill the same fields in
 * FinishLocalFile. Both routes end in MarkDone, directly or through Fail.
 */
#include "platform/net/WebTransfer.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <new>
#include <string_view>

namespace {

std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

bool IsSchemeChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// libcurl sends "Name;" for a header with an empty value ("Name:" would remove it).
std::string HeaderLine(const WebHeader& header) {
  return header.value.empty() ? header.name + ";" : header.name + ": " + header.value;
}

// GET and HEAD return early, so a stored body is not sent with them. Other methods except POST put
// their name in CUSTOMREQUEST and, if they have a body, also use the POST fields to carry it.
bool SetMethod(CURL* easy, const WebTransfer& transfer) {
  if (transfer.method == "GET") return curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L) == CURLE_OK;
  if (transfer.method == "HEAD") return curl_easy_setopt(easy, CURLOPT_NOBODY, 1L) == CURLE_OK;
  if (transfer.method != "POST" &&
      curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, transfer.method.c_str()) != CURLE_OK) {
    return false;
  }
  // POST goes on even with an empty body, so libcurl gets an explicit size of 0 and a non-null
  // pointer instead of asking a read callback for data.
  if (transfer.method != "POST" && transfer.body.empty()) return true;
  // The body stays in the transfer, which outlives the libcurl handle.
  return curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                          static_cast<curl_off_t>(transfer.body.size())) == CURLE_OK &&
         curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer.body.data()) == CURLE_OK;
}

std::string TooLarge(std::size_t maxBytes) {
  return "the reply is larger than " + std::to_string(maxBytes) + " bytes";
}

}  // namespace

bool WebTransfer::IsToken(std::string_view text) {
  constexpr std::string_view kSeparators = "()<>@,;:\\\"/[]?={} \t";
  return !text.empty() && std::all_of(text.begin(), text.end(), [&](unsigned char c) {
    return c > 0x20 && c < 0x7f && kSeparators.find(static_cast<char>(c)) == std::string_view::npos;
  });
}

void WebTransfer::InitialiseCurl() {
  static std::once_flag once;
  // Concurrent callers block here until the first one has finished initialising, so none can
  // create a handle too early.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

WebTransfer::WebTransfer(std::string method, std::string url)
    : method(std::move(method)), url(std::move(url)) {}

WebTransfer::~WebTransfer() { Release(); }

bool WebTransfer::IsLocalFile() const {
  const std::size_t end = url.find("://");
  if (end == std::string::npos || end == 0) return true;
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return true;
  return !std::all_of(url.begin(), url.begin() + static_cast<std::ptrdiff_t>(end), IsSchemeChar);
}

CURL* WebTransfer::Prepare() {
  // The method goes into the request line as it stands, so a space or line break in it would alter
  // the request. No handle exists yet, so there is nothing to release.
  if (!IsToken(method)) {
    Fail(WebRequest::Result::ConnectionError, "\"" + method + "\" is not an HTTP method");
    return nullptr;
  }
  InitialiseCurl();
  easy = curl_easy_init();
  if (!easy) {
    Fail(WebRequest::Result::ConnectionError, "cannot create a transfer for " + url);
    return nullptr;
  }
  // No Expect: 100-continue round trip before a large body.
  headerList = curl_slist_append(nullptr, "Expect:");
  for (const WebHeader& header : requestHeaders) {
    headerList = curl_slist_append(headerList, HeaderLine(header).c_str());
  }
  const long timeoutMs = static_cast<long>(timeout.count());
  // The chain stops at the first option that fails. A limit of 0 in timeout or maxReplyBytes is
  // passed on unchanged, since libcurl also reads 0 as no limit.
  const bool ready =
      curl_easy_setopt(easy, CURLOPT_URL, url.c_str()) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_PRIVATE, this) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebTransfer::OnBody) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_WRITEDATA, this) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebTransfer::OnHeader) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_HEADERDATA, this) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file") == CURLE_OK &&
      // A server must not redirect a request to a local file.
      curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "") == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                       static_cast<curl_off_t>(maxReplyBytes)) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, &WebTransfer::OnRequestReady) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_PREREQDATA, this) == CURLE_OK &&
      curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList) == CURLE_OK &&
      SetMethod(easy, *this);
  if (!ready) {
    Fail(WebRequest::Result::ConnectionError, "cannot set up the transfer for " + url);
    Release();
    return nullptr;
  }
  return easy;
}

// Expects that the handle has already left any multi handle, because Release frees it at the end.
// The order of the tests matters: the specific causes come before the general curl failure, and
// the HTTP status counts only when the transfer itself succeeded. A 404 therefore becomes a
// ProtocolError with its body kept in data, while a 204 is a Success.
void WebTransfer::Finish(CURLcode code) {
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &responseCode);
  // The limit can be hit in two ways: libcurl sees an announced size above it, or OnBody refuses a
  // chunk and sets replyTooLarge. Without that flag a write error means that storing the reply
  // failed.
  if (code == CURLE_FILESIZE_EXCEEDED || (code == CURLE_WRITE_ERROR && replyTooLarge)) {
    data.clear();
    Fail(WebRequest::Result::DataProcessingError, TooLarge(maxReplyBytes));
  } else if (code == CURLE_OPERATION_TIMEDOUT && timeout.count() > 0) {
    Fail(WebRequest::Result::ConnectionError,
         "Request timed out after " + std::to_string(timeout.count()) + " ms");
  } else if (code == CURLE_WRITE_ERROR) {
    Fail(WebRequest::Result::DataProcessingError, "the reply could not be stored");
  } else if (code != CURLE_OK) {
    Fail(WebRequest::Result::ConnectionError,
         errorBuffer[0] != '\0' ? std::string(errorBuffer) : curl_easy_strerror(code));
  } else if (responseCode >= 400) {
    Fail(WebRequest::Result::ProtocolError,
         statusLine.empty() ? "HTTP status " + std::to_string(responseCode) : statusLine);
  } else {
    result = WebRequest::Result::Success;
    MarkDone();
  }
  Release();
}

void WebTransfer::FinishLocalFile() {
  std::error_code failure;
  // Checked first because some platforms let a folder be opened as a stream and fail only on
  // reading.
  if (std::filesystem::is_directory(url, failure)) {
    Fail(WebRequest::Result::ConnectionError, "cannot read " + url + ": it is a folder");
    return;
  }
  // On failure file_size returns the largest possible value, so the comparison holds and the
  // failure test after it must reject that case. The open below then reports the real problem.
  if (maxReplyBytes > 0 && std::filesystem::file_size(url, failure) > maxReplyBytes && !failure) {
    Fail(WebRequest::Result::DataProcessingError, TooLarge(maxReplyBytes));
    return;
  }
  std::ifstream in(url, std::ios::binary);
  if (!in) {
    Fail(WebRequest::Result::ConnectionError, "cannot read " + url + ": " + std::strerror(errno));
    return;
  }
  data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    data.clear();
    Fail(WebRequest::Result::ConnectionError, "cannot read " + url + ": read error");
    return;
  }
  result = WebRequest::Result::Success;
  MarkDone();
}

void WebTransfer::Fail(WebRequest::Result failure, std::string message) {
  result = failure;
  error = std::move(message);
  MarkDone();
}

void WebTransfer::MarkDone() {
  // Atomic because SendAndWait can finish requests on other threads while the main thread polls.
  // fetch_add returns the old count, so the first request to finish gets 0 + 1 = 1.
  static std::atomic<std::uint64_t> finished{0};
  stage = Stage::Done;
  completionOrder = finished.fetch_add(1) + 1;
}

// Can be called repeatedly: both pointers are cleared, so the destructor may run it again after
// Finish. The header list is freed after the handle that refers to it.
void WebTransfer::Release() {
  if (easy) curl_easy_cleanup(easy);
  easy = nullptr;
  curl_slist_free_all(headerList);
  headerList = nullptr;
}

std::size_t WebTransfer::OnBody(char* bytes, std::size_t size, std::size_t count, void* self) {
  // Nothing may be thrown through libcurl; a short count ends the transfer.
  auto& transfer = *static_cast<WebTransfer*>(self);
  const std::size_t length = size * count;
  // Needed besides MAXFILESIZE because a server may not announce a size, and because these are the
  // bytes after decompression. With a limit of 100 and 90 bytes stored, a chunk of 10 is kept and
  // one of 20 is refused whole.
  if (transfer.maxReplyBytes > 0 && transfer.data.size() + length > transfer.maxReplyBytes) {
    transfer.replyTooLarge = true;
    return 0;
  }
  try {
    transfer.data.append(bytes, length);
    return length;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

std::size_t WebTransfer::OnHeader(char* bytes, std::size_t size, std::size_t count, void* self) {
  auto& transfer = *static_cast<WebTransfer*>(self);
  // The bytes are not null-terminated, so the view takes its length from the callback's arguments.
  const std::string_view line(bytes, size * count);
  try {
    if (line.starts_with("HTTP/")) {
      // A new reply (after a redirect or an interim 1xx) replaces the last one.
      transfer.receivedAt = std::chrono::steady_clock::now();
      transfer.statusLine = std::string(Trim(line));
      transfer.responseHeaders.clear();
    } else if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
      // Splitting at the first colon keeps later ones in the value: "X-Range: 1:2" gives "X-Range"
      // and "1:2". The blank line that ends the headers has no colon and is skipped.
      transfer.responseHeaders.push_back(
          {std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1)))});
    }
    return size * count;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

int WebTransfer::OnRequestReady(void* self, char*, char*, int, int) {
  // Called for each request libcurl is about to send, redirects included: the
  // last one is the final request.
  static_cast<WebTransfer*>(self)->sentAt = std::chrono::steady_clock::now();
  return CURL_PREREQFUNC_OK;
}
