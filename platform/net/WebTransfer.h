#pragma once
// The state behind one WebRequest: what to send, what came back, and the
// libcurl handle while the transfer runs. Internal to platform/net.

#include <curl/curl.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/WebRequest.h"

struct WebTransfer {
  enum class Stage { Created, Running, Done };

  WebTransfer(std::string method, std::string url);
  ~WebTransfer();
  WebTransfer(const WebTransfer&) = delete;
  WebTransfer& operator=(const WebTransfer&) = delete;

  // Initialises libcurl once per process, from any thread.
  static void InitialiseCurl();

  // An HTTP token (a method or a header name): printable, no separators.
  static bool IsToken(std::string_view text);

  // A URL without a scheme names a local file.
  [[nodiscard]] bool IsLocalFile() const;
  // Creates the libcurl handle for the request; on failure the transfer is
  // done with the reason and nullptr is returned.
  CURL* Prepare();
  // Takes the outcome of a finished libcurl transfer and releases the handle.
  void Finish(CURLcode code);
  // Reads the local file as the reply.
  void FinishLocalFile();
  void Fail(WebRequest::Result failure, std::string message);
  // Ends the transfer: it is done, numbered among finished transfers.
  void MarkDone();
  // Frees the libcurl handle and header list, if any.
  void Release();

  // Callbacks libcurl feeds the reply through.
  static std::size_t OnBody(char* bytes, std::size_t size, std::size_t count, void* self);
  static std::size_t OnHeader(char* bytes, std::size_t size, std::size_t count, void* self);
  static int OnRequestReady(void* self, char* remoteIp, char* localIp, int remotePort, int localPort);

  std::string method;
  std::string url;
  std::string body;
  std::vector<WebHeader> requestHeaders;
  std::chrono::milliseconds timeout{0};
  std::size_t maxReplyBytes = 0;  // 0: no limit

  Stage stage = Stage::Created;
  WebRequest::Result result = WebRequest::Result::InProgress;
  long responseCode = 0;
  std::string statusLine;  // of the latest reply, for the error of an HTTP failure
  std::vector<WebHeader> responseHeaders;
  std::string data;
  std::string error;
  bool replyTooLarge = false;
  std::optional<std::chrono::steady_clock::time_point> sentAt;
  std::optional<std::chrono::steady_clock::time_point> receivedAt;
  std::uint64_t completionOrder = 0;

  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
};
