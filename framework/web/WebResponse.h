#pragma once
// QV::WebResponse: a finished request as WebRequestUtility hands it to the
// request's action — the reply (status, headers, bytes, text), how the request
// ended, and what the reply decoded to for the image and archive kinds.
//
// It is valid during the action only: the request behind it is released
// afterwards. Keep copies of what you need, and move the texture out to keep it.
// An archive opened from the reply is the caller's to unload.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetBundle.h"
#include "platform/net/WebRequest.h"
#include "platform/ui/Sprite.h"

namespace QV {

class WebResponse {
 public:
  static constexpr std::string_view kCancelledError = "Request cancelled";

  explicit WebResponse(WebRequest request) : request_(std::move(request)) {}

  [[nodiscard]] const std::string& url() const { return request_.url(); }
  // Success only when the transfer went through, the server answered below
  // 400 and the reply decoded (for the image and archive kinds).
  [[nodiscard]] WebRequest::Result result() const;
  [[nodiscard]] bool succeeded() const { return result() == WebRequest::Result::Success; }
  // Empty on success; otherwise what went wrong, e.g. "Request cancelled",
  // "Request timed out after 500 ms", "HTTP/1.1 404 Not Found".
  [[nodiscard]] const std::string& error() const;
  [[nodiscard]] long responseCode() const { return request_.responseCode(); }
  [[nodiscard]] std::optional<std::string> GetResponseHeader(std::string_view name) const {
    return request_.GetResponseHeader(name);
  }
  [[nodiscard]] const std::vector<WebHeader>& GetResponseHeaders() const {
    return request_.GetResponseHeaders();
  }
  [[nodiscard]] std::span<const std::uint8_t> data() const { return request_.data(); }
  [[nodiscard]] const std::string& text() const { return request_.text(); }

  // The decoded image of a texture GET that succeeded; null otherwise.
  std::unique_ptr<Sprite> texture;
  // The opened archive of a bundle GET that succeeded; empty otherwise. It
  // stays open after the action, like any bundle, until it is unloaded.
  Ref<AssetBundle> assetBundle;

 private:
  friend class WebRequestUtility;

  // Ends the response as failed, whatever the transfer did.
  void Fail(WebRequest::Result failure, std::string error);

  WebRequest request_;
  std::optional<WebRequest::Result> failure_;
  std::string failureError_;
};

}  // namespace QV
