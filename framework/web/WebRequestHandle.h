#pragma once
// QV::WebRequestHandle: what WebRequestUtility gives back for a request it
// started, to cancel it or wait for it. A value: copies act on the same
// request, and a handle of a request that is over (or of a utility that is
// gone) does nothing.

#include <cstdint>

#include "platform/core/Ref.h"

namespace QV {

class WebRequestUtility;

class WebRequestHandle {
 public:
  WebRequestHandle() = default;

  // False for the empty handle of a request that could not be built.
  explicit operator bool() const { return id_ != 0; }

  // Ends the request if it has not called back yet: its action runs now,
  // failed with "Request cancelled", and never again.
  void Cancel() const;
  // True until the action has run (or the request was dropped): what a
  // stepped routine waits on (co_await handle).
  [[nodiscard]] bool keepWaiting() const;
  [[nodiscard]] bool isDone() const { return !keepWaiting(); }

 private:
  friend class WebRequestUtility;
  WebRequestHandle(Ref<WebRequestUtility> owner, std::uint64_t id) : owner_(owner), id_(id) {}

  Ref<WebRequestUtility> owner_;
  std::uint64_t id_ = 0;
};

}  // namespace QV
