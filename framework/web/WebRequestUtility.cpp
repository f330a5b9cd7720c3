/*
 * Runs web requests as entries of pending_ and calls the action of each at most once. Request
 * builds the platform request, stores the entry, has Prepare send it or mark it failed, and starts
 * Run, a routine that waits for it. The first routine to wake delivers whatever has finished, in
 * completion order, so the order of actions does not hang on the order of routines. Actions are
 * caller code that may change pending_ or destroy the utility, so entries are looked up again by
 * id and Deliver reports whether the utility still exists.
 */
#include "framework/web/WebRequestUtility.h"

#include <algorithm>
#include <exception>
#include <span>
#include <string_view>
#include <utility>

#include "framework/web/WebAddress.h"
#include "platform/assets/BundleFormat.h"
#include "platform/assets/BundleRegistry.h"
#include "platform/console/Console.h"
#include "platform/core/ClassRegistry.h"
#include "platform/util/TextCase.h"

namespace QV {

// Each entry lives behind its own unique_ptr, so a reference to it stays valid when pending_
// grows. It outlasts its delivery until its own Run erases it, or OnDisable clears the list.
struct WebRequestUtility::Pending {
  Pending(std::uint64_t id, RequestType type, Action action, WebRequest request)
      : id(id), type(type), action(std::move(action)), response(std::move(request)) {}

  std::uint64_t id;
  RequestType type;
  Action action;
  WebResponse response;    // moved out when the action runs
  bool sent = false;       // false: failed before it was sent
  bool delivered = false;  // the action has run
};

namespace {

using Type = WebRequestUtility::RequestType;
using Result = WebRequest::Result;

// Build dereferences the result for the three string kinds, so each of those needs a case here.
std::optional<std::string_view> ContentTypeOf(Type type) {
  switch (type) {
    case Type::POST_FORM:
    case Type::POST_URLENCODED: return WebRequest::kFormContentType;
    case Type::POST_JSON: return "application/json";
    case Type::POST_XML: return "text/xml";
    default: return std::nullopt;
  }
}

// The platform request for the kind, or nothing when the kind is not one of
// the seven or the content does not fit it.
std::optional<WebRequest> Build(const std::string& url, Type type,
                                const std::optional<WebRequestUtility::PostContent>& content) {
  // No default case: a value outside the enumeration falls through to the final return. The GET
  // kinds ignore any content.
  switch (type) {
    case Type::TEXT_GET:
    case Type::TEXTUREE_GET:
    case Type::ASSETBUNDEL:
      return WebRequest::Get(url);
    case Type::POST_FORM:
      if (!content || !content->formData) return std::nullopt;
      return WebRequest::Post(url, *content->formData);
    case Type::POST_URLENCODED:
    case Type::POST_JSON:
    case Type::POST_XML:
      if (!content || !content->stringContent) return std::nullopt;
      return WebRequest::Post(url, *content->stringContent, *ContentTypeOf(type));
  }
  return std::nullopt;
}

// Headers the client writes from the body itself: a caller's would make the
// server read the body wrong.
bool IsFramingHeader(std::string_view name) {
  return EqualsIgnoreCase(name, "Content-Length") || EqualsIgnoreCase(name, "Transfer-Encoding");
}

}  // namespace

WebRequestUtility::WebRequestUtility() = default;

// Defined here, where Pending is a complete type, as the unique_ptr entries need that to delete
// it.
WebRequestUtility::~WebRequestUtility() = default;

WebRequestHandle WebRequestUtility::Get(const std::string& url, Action action,
                                        const WebRequestOptions& options) {
  return Request(url, std::move(action), RequestType::TEXT_GET, std::nullopt, options);
}

WebRequestHandle WebRequestUtility::GetTexture(const std::string& url, Action action,
                                               const WebRequestOptions& options) {
  return Request(url, std::move(action), RequestType::TEXTUREE_GET, std::nullopt, options);
}

WebRequestHandle WebRequestUtility::GetAssetBundle(const std::string& url, Action action,
                                                   const WebRequestOptions& options) {
  return Request(url, std::move(action), RequestType::ASSETBUNDEL, std::nullopt, options);
}

WebRequestHandle WebRequestUtility::Post(const std::string& url, Action action, WebForm formData,
                                         const WebRequestOptions& options) {
  return Request(url, std::move(action), RequestType::POST_FORM, PostContent(std::move(formData)),
                 options);
}

WebRequestHandle WebRequestUtility::PostUrlEncoded(const std::string& url, Action action,
                                                   std::string json,
                                                   const WebRequestOptions& options) {
  return Request(url, std::move(action), RequestType::POST_URLENCODED,
                 PostContent(std::move(json)), options);
}

WebRequestHandle WebRequestUtility::PostJson(const std::string& url, Action action,
                                             std::string json, const WebRequestOptions& options) {
  return Request(url, std::move(action), RequestType::POST_JSON, PostContent(std::move(json)),
                 options);
}

WebRequestHandle WebRequestUtility::PostXml(const std::string& url, Action action,
                                            std::string json, const WebRequestOptions& options) {
  return Request(url, std::move(action), RequestType::POST_XML, PostContent(std::move(json)),
                 options);
}

// An empty handle means the action is dropped and will not run: the content did not fit the kind,
// or no routine could start. A bad URL or a refused header is different: the entry is kept as
// failed, and its action receives the error.
WebRequestHandle WebRequestUtility::Request(const std::string& url, Action action,
                                            RequestType type,
                                            std::optional<PostContent> postContent,
                                            const WebRequestOptions& options) {
  std::optional<WebRequest> request = Build(url, type, postContent);
  if (!request) {
    Console::Info("WebRequest initialise error");
    return {};
  }
  const std::uint64_t id = nextId_++;
  Pending& pending = *pending_.emplace_back(
      std::make_unique<Pending>(id, type, std::move(action), std::move(*request)));
  // Must come before StartRoutine: Finished takes an unsent entry for a failed one, so Run could
  // deliver the request before it was sent.
  Prepare(pending, url, options);
  if (!StartRoutine(Run(id))) {
    // An inactive utility runs no routine (the console says so): nothing would call back.
    std::erase_if(pending_, [id](const auto& p) { return p->id == id; });
    return {};
  }
  return WebRequestHandle(Ref<WebRequestUtility>(this), id);
}

// Each failure returns early with sent still false and the error stored in the response. Run then
// delivers it by the same path as a request that failed on the network.
void WebRequestUtility::Prepare(Pending& pending, const std::string& url,
                                const WebRequestOptions& options) {
  WebResponse& response = pending.response;
  WebRequest& request = response.request_;
  if (const std::optional<std::string> problem = WebAddress::Problem(url)) {
    response.Fail(Result::ConnectionError, *problem);
    return;
  }
  for (const WebHeader& header : options.headers) {
    // One refused header gives up the whole request; it is not sent without that header.
    if (IsFramingHeader(header.name) || !request.SetRequestHeader(header.name, header.value)) {
      response.Fail(Result::ConnectionError,
                    "refused the header \"" + header.name + "\": it would break the request");
      return;
    }
  }
  // The GET kinds have no content type of their own, so a caller's header is left alone.
  if (const auto contentType = ContentTypeOf(pending.type)) {
    request.SetRequestHeader("Content-Type", *contentType);
  }
  request.SetTimeout(options.timeout);
  request.SetMaxReplyBytes(maxReplyBytes);
  request.Send();
  pending.sent = true;
}

// Holds the id and not a pointer, since the entry may be dropped while the routine waits. If
// another routine or Cancel has already delivered it, this one finds it finished and just removes
// the entry.
Routine WebRequestUtility::Run(std::uint64_t id) {
  co_await WaitUntil{[this, id] { return Finished(id); }};
  if (!DeliverFinished()) co_return;  // an action destroyed the utility
  std::erase_if(pending_, [id](const auto& p) { return p->id == id; });
}

WebRequestUtility::Pending* WebRequestUtility::Find(std::uint64_t id) const {
  const auto it = std::ranges::find_if(pending_, [id](const auto& p) { return p->id == id; });
  return it == pending_.end() ? nullptr : it->get();
}

bool WebRequestUtility::Finished(std::uint64_t id) const {
  const Pending* pending = Find(id);
  // The order of the tests matters: after delivery the response has been moved out, so delivered
  // is checked before request_ is asked. A dropped entry counts as finished, which lets its
  // routine end instead of waiting forever.
  return !pending || pending->delivered || !pending->sent || pending->response.request_.isDone();
}

// A dropped entry counts as delivered too, so a routine waiting on its handle goes on.
bool WebRequestUtility::Delivered(std::uint64_t id) const {
  const Pending* pending = Find(id);
  return !pending || pending->delivered;
}

bool WebRequestUtility::DeliverFinished() {
  // (completion order, id): requests that failed unsent count as finished
  // first, since they ended in the frame they started in.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> ready;
  // Ids are collected before any action runs, because an action that starts or drops requests
  // would invalidate this iteration.
  for (const auto& pending : pending_) {
    if (pending->delivered || !Finished(pending->id)) continue;
    const std::uint64_t order = pending->sent ? pending->response.request_.completionOrder() : 0;
    ready.emplace_back(order, pending->id);
  }
  // Pairs compare by order, then id. Ids 5 and 6 with completion orders 9 and 4, plus an unsent 7,
  // run as 7, 6, 5; several unsent ones run in the order they were started.
  std::ranges::sort(ready);
  // An action may start, cancel or drop requests: look each one up again.
  for (const auto& [order, id] : ready) {
    Pending* pending = Find(id);
    // An earlier action may have cancelled this request, hence the second look at delivered. When
    // Deliver returns false the utility is gone, and the loop must stop without touching a member.
    if (pending && !pending->delivered && !Deliver(*pending)) return false;
  }
  return true;
}

bool WebRequestUtility::Deliver(Pending& pending) {
  // Set before the action runs, so an action that cancels its own request, or delivers others,
  // cannot cause a second call.
  pending.delivered = true;
  Decode(pending);
  // The action may drop every request, or destroy the utility: what it needs
  // moves out of the entry first, and the entry is not touched afterwards.
  WebResponse response = std::move(pending.response);
  Action action = std::move(pending.action);
  // Taken before the action, to tell afterwards whether the utility survived it; this itself could
  // not be asked then.
  const Ref<WebRequestUtility> self(this);
  if (action) {
    // An exception is logged and stops here, so the other ready requests still get their actions.
    try {
      action(response);
    } catch (const std::exception& e) {
      Console::Error("WebRequestUtility: the action for " + response.url() + " threw: " + e.what());
    }
  }
  return bool(self);
}

// Turns the body into a texture or a bundle just before the action sees the response. A reply that
// arrived but does not decode changes from success to DataProcessingError; for the text and POST
// kinds the response stays as received.
void WebRequestUtility::Decode(Pending& pending) {
  WebResponse& response = pending.response;
  if (!response.succeeded()) return;
  if (pending.type == RequestType::TEXTUREE_GET) {
    response.texture = Sprite::Decode(response.data(), response.url(), response.url());
    if (!response.texture) {
      response.Fail(Result::DataProcessingError, "the reply is not an image that decodes");
    }
  } else if (pending.type == RequestType::ASSETBUNDEL) {
    std::string error;
    const auto zip = BundleFormat::ArchiveZip(response.data(), error);
    // Reports why the archive could not be read. assetBundle then stays unset, so the check below
    // covers this case as well as a failed load.
    if (!zip) BundleRegistry::ReportOpenFailure(response.url(), error);
    if (zip) response.assetBundle = AssetBundle::LoadFromMemory(*zip, response.url());
    if (!response.assetBundle) {
      response.Fail(Result::DataProcessingError, "the reply is not a bundle archive that opens");
    }
  }
}

// The action runs inside this call, before it returns. A request that is unknown or already
// delivered is left alone, so cancelling twice does nothing more.
void WebRequestUtility::Cancel(std::uint64_t id) {
  Pending* pending = Find(id);
  if (!pending || pending->delivered) return;
  pending->response.request_.Abort();
  pending->response.Fail(Result::ConnectionError, std::string(WebResponse::kCancelledError));
  // The result can be ignored because no member is used afterwards. The entry itself is left for
  // Run to erase.
  Deliver(*pending);
}

// Dropped requests do not get their actions called; their handles just stop waiting. Entries
// already delivered but not yet erased are left out of the count. This may run from inside an
// action, which is why Deliver works on moved-out copies.
void WebRequestUtility::OnDisable() {
  const auto inFlight = std::ranges::count_if(pending_, [](const auto& p) { return !p->delivered; });
  if (inFlight > 0) {
    Console::Warning("WebRequestUtility: dropped " + std::to_string(inFlight) +
                     " request(s) in flight: the utility was disabled");
  }
  pending_.clear();
}

}  // namespace QV

PLATFORM_CLASS(QV::WebRequestUtility, "QV.WebRequestUtility", Behaviour)
