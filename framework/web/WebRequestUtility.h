#pragma once
// QV::WebRequestUtility: HTTP requests of seven kinds, each run by a stepped
// routine on this component and handed, finished, to its action on the main
// thread.
//
//   QV::WebRequestUtility::Instance().PostJson(url, [](QV::WebResponse& reply) {
//     if (reply.succeeded()) Use(reply.text());
//   }, R"({"id":1})", QV::WebRequestOptions().Timeout(std::chrono::seconds(5)));
//
// The contract:
// - A request that starts calls its action exactly once, in a later frame,
//   whatever the outcome (the action decides what success is): a reply of any
//   status, a failed connection, a timeout, a reply over maxReplyBytes, an
//   image or archive that does not decode, a refused address or header.
// - Actions run in the order their requests finished, several requests may be
//   in flight at once.
// - WebRequestHandle::Cancel ends a request that has not called back: its
//   action runs before Cancel returns, failed with "Request cancelled", and
//   never again.
// - A request that cannot be built (a kind that is not one of the seven, or
//   content that does not fit the kind) writes "WebRequest initialise error"
//   to the console's info channel, calls nothing and gives an empty handle.
// - Addresses are http or https URLs (see WebAddress).
// - After the action the request and its reply are released.
// - Disabling, deactivating or destroying the utility drops the requests in
//   flight: they are aborted and never call back (their routines stop with
//   the component, and no caller code runs while objects are torn down).
// Main thread only.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/SingletonMono.h"
#include "framework/web/WebRequestHandle.h"
#include "framework/web/WebResponse.h"
#include "platform/core/Routine.h"
#include "platform/net/WebRequest.h"

namespace QV {

// What a caller may add to any request.
struct WebRequestOptions {
  // Longest time the whole request may take; zero means no limit. A request
  // that runs out fails with "Request timed out after N ms".
  std::chrono::milliseconds timeout{0};
  // Extra request headers. One that would break the request (a bad name, a
  // line break in the value) fails the request unsent. A POST's Content-Type
  // is always the kind's.
  std::vector<WebHeader> headers;

  WebRequestOptions& Timeout(std::chrono::milliseconds limit) {
    timeout = limit;
    return *this;
  }
  WebRequestOptions& Header(std::string name, std::string value) {
    headers.push_back({std::move(name), std::move(value)});
    return *this;
  }
};

class WebRequestUtility : public SingletonMono<WebRequestUtility> {
 public:
  enum class RequestType : std::int32_t {
    TEXT_GET = 0,
    TEXTUREE_GET = 1,
    ASSETBUNDEL = 2,
    POST_FORM = 3,
    POST_URLENCODED = 4,
    POST_JSON = 5,
    POST_XML = 6,
  };

  // The body of a POST: form fields for POST_FORM, text for the text posts.
  struct PostContent {
    explicit PostContent(WebForm form) : formData(std::move(form)) {}
    explicit PostContent(std::string text) : stringContent(std::move(text)) {}
    std::optional<WebForm> formData;
    std::optional<std::string> stringContent;
  };

  using Action = std::function<void(WebResponse&)>;

  static constexpr std::size_t kDefaultMaxReplyBytes = std::size_t(64) << 20;

  // Largest reply body a request keeps; a longer one fails the request.
  std::size_t maxReplyBytes = kDefaultMaxReplyBytes;

  // GET; the reply is kept as bytes and text.
  WebRequestHandle Get(const std::string& url, Action action, const WebRequestOptions& options = {});
  // GET whose reply is decoded as an image into WebResponse::texture.
  WebRequestHandle GetTexture(const std::string& url, Action action,
                              const WebRequestOptions& options = {});
  // GET whose reply is opened as a bundle archive.
  WebRequestHandle GetAssetBundle(const std::string& url, Action action,
                                  const WebRequestOptions& options = {});
  // POST of the fields as form data (application/x-www-form-urlencoded).
  WebRequestHandle Post(const std::string& url, Action action, WebForm formData,
                        const WebRequestOptions& options = {});
  // Text POSTs: the text is sent percent-encoded as UTF-8 form data, under
  // the Content-Type of the kind ("application/x-www-form-urlencoded",
  // "application/json", "text/xml").
  WebRequestHandle PostUrlEncoded(const std::string& url, Action action, std::string json,
                                  const WebRequestOptions& options = {});
  WebRequestHandle PostJson(const std::string& url, Action action, std::string json,
                            const WebRequestOptions& options = {});
  WebRequestHandle PostXml(const std::string& url, Action action, std::string json,
                           const WebRequestOptions& options = {});
  // Any kind; what the seven above call.
  WebRequestHandle Request(const std::string& url, Action action, RequestType type,
                           std::optional<PostContent> postContent = std::nullopt,
                           const WebRequestOptions& options = {});

  WebRequestUtility();
  ~WebRequestUtility() override;

  void OnDisable() override;

 private:
  friend class WebRequestHandle;
  struct Pending;

  Routine Run(std::uint64_t id);
  [[nodiscard]] Pending* Find(std::uint64_t id) const;
  // Ready to call back: the transfer is over, or the request failed unsent.
  [[nodiscard]] bool Finished(std::uint64_t id) const;
  // Called back already, or dropped.
  [[nodiscard]] bool Delivered(std::uint64_t id) const;
  void Prepare(Pending& pending, const std::string& url, const WebRequestOptions& options);
  // Hands every finished request that has not called back to its action, in
  // the order they finished; false when an action destroyed the utility.
  bool DeliverFinished();
  // Calls the action of one request; false when the action destroyed the utility.
  bool Deliver(Pending& pending);
  void Decode(Pending& pending);
  void Cancel(std::uint64_t id);

  std::vector<std::unique_ptr<Pending>> pending_;  // in the order started
  std::uint64_t nextId_ = 1;
};

}  // namespace QV
