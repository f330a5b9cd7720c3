/*
 * Registers a standing service whose Clock-stage hook polls the web transfers, and removes the
 * hook when the service ends.
 */
#include "platform/net/WebReplyPump.h"

#include "platform/core/FrameHooks.h"
#include "platform/net/WebRequest.h"

namespace {
// The comma expression gives the registration call a value, so it can run as the initialiser of a
// constant.
const bool registered = (Runtime::AddStandingService([](Runtime& runtime) { runtime.Service<WebReplyPump>(); }), true);
}  // namespace

WebReplyPump::WebReplyPump(Runtime& runtime) : runtime_(runtime) {
  hook_ = runtime.AddFrameHook(FrameStage::Clock, [](float) { WebRequest::PollAll(); }, FrameHookOrder::kWebReplies);
}

WebReplyPump::~WebReplyPump() { runtime_.RemoveFrameHook(hook_); }
