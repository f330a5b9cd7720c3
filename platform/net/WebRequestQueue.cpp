/*
 * Holds raw, non-owning pointers to started transfers and drives them through one curl multi
 * handle. Start lists a transfer only once it can run; Poll then does the network work, passes
 * completed handles to WebTransfer::Finish and reads local files. A listed transfer must finish or
 * go through Cancel before it is destroyed.
 */
#include "platform/net/WebRequestQueue.h"

#include "platform/net/WebTransfer.h"

WebRequestQueue& WebRequestQueue::Instance() {
  // Never destroyed: requests that outlive static destruction may still leave it.
  static WebRequestQueue* const queue = new WebRequestQueue();
  return *queue;
}

WebRequestQueue::WebRequestQueue() {
  WebTransfer::InitialiseCurl();
  multi_ = curl_multi_init();
}

void WebRequestQueue::Start(WebTransfer& transfer) {
  transfer.stage = WebTransfer::Stage::Running;
  // A local file only waits in the list here; it is read in the next Poll, not inside Start.
  if (transfer.IsLocalFile()) {
    running_.push_back(&transfer);
    return;
  }
  if (!multi_) {
    transfer.Fail(WebRequest::Result::ConnectionError, "the request queue is not available");
    return;
  }
  CURL* easy = transfer.Prepare();
  // Prepare has already marked the transfer done with its reason.
  if (!easy) return;
  const CURLMcode added = curl_multi_add_handle(multi_, easy);
  if (added != CURLM_OK) {
    transfer.Fail(WebRequest::Result::ConnectionError, curl_multi_strerror(added));
    transfer.Release();
    return;
  }
  running_.push_back(&transfer);
}

void WebRequestQueue::Cancel(WebTransfer& transfer) {
  // Local files have no curl handle, so for them only the list entry goes.
  if (transfer.easy) curl_multi_remove_handle(multi_, transfer.easy);
  std::erase(running_, &transfer);
}

void WebRequestQueue::Poll() {
  if (running_.empty()) return;
  int stillRunning = 0;
  curl_multi_perform(multi_, &stillRunning);
  FinishComplete();
  FinishLocalFiles();
}

void WebRequestQueue::FinishComplete() {
  int queued = 0;
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg != CURLMSG_DONE) continue;
    CURL* easy = message->easy_handle;
    const CURLcode code = message->data.result;  // read before the handle leaves
    char* owner = nullptr;
    curl_easy_getinfo(easy, CURLINFO_PRIVATE, &owner);
    // Must come before Finish, which frees the easy handle through Release.
    curl_multi_remove_handle(multi_, easy);
    auto* transfer = reinterpret_cast<WebTransfer*>(owner);
    std::erase(running_, transfer);
    transfer->Finish(code);
  }
}

void WebRequestQueue::FinishLocalFiles() {
  std::erase_if(running_, [](WebTransfer* transfer) {
    if (!transfer->IsLocalFile()) return false;
    transfer->FinishLocalFile();
    return true;
  });
}
