#pragma once
// The running requests of the frame: one libcurl multi handle that every sent
// request joins, moved on by WebRequest::PollAll. Main thread only. Internal to
// platform/net.

#include <curl/curl.h>

#include <vector>

struct WebTransfer;

class WebRequestQueue {
 public:
  static WebRequestQueue& Instance();

  // Starts the transfer; it is done at once when it cannot be started.
  void Start(WebTransfer& transfer);
  // Takes a running transfer off the queue without finishing it.
  void Cancel(WebTransfer& transfer);
  // Moves every transfer on and finishes the complete ones, in completion order.
  void Poll();

 private:
  WebRequestQueue();
  WebRequestQueue(const WebRequestQueue&) = delete;
  WebRequestQueue& operator=(const WebRequestQueue&) = delete;

  void FinishComplete();
  void FinishLocalFiles();

  CURLM* multi_ = nullptr;
  std::vector<WebTransfer*> running_;  // in the order sent
};
