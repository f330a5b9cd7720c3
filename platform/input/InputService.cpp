/*
 * Feeds queued input events into the frame's state and then delivers collider taps, through two
 * hooks in the Input stage. The queue is drained only up to the first event that cannot share the
 * frame with those before it; that event and everything behind it wait, so order is kept.
 */
#include "platform/input/InputService.h"

#include "platform/input/ColliderTaps.h"
#include "platform/core/FrameHooks.h"

InputService::InputService(Runtime& runtime) : runtime_(runtime) {
  applyHook_ = runtime.AddFrameHook(FrameStage::Input, [this](float) { ApplyQueue(); }, FrameHookOrder::kInputApply);
  tapHook_ = runtime.AddFrameHook(FrameStage::Input, [](float) { ColliderTaps::Deliver(); }, FrameHookOrder::kColliderTaps);
}

InputService::~InputService() {
  runtime_.RemoveFrameHook(applyHook_);
  runtime_.RemoveFrameHook(tapHook_);
}

// The per-frame edges and the previous position are reset even when the queue is empty; otherwise
// a press would count as new in every later frame.
void InputService::ApplyQueue() {
  state_.previousPosition = state_.position;
  state_.buttonDown.fill(false);
  state_.buttonUp.fill(false);
  state_.keyDown.reset();
  state_.keyUp.reset();
  pointerPressedOrReleased_ = false;
  // An event leaves the queue only after Apply accepted it, so a refused one is still at the front
  // next frame.
  while (!queue_.empty() && Apply(queue_.front())) {
    if (tap_) tap_(queue_.front());
    queue_.pop_front();
  }
}

bool InputService::Apply(const Event& event) {
  switch (event.kind) {
    case Event::Kind::Move:
      // A move after a press or release belongs to the next frame, so that the
      // press is seen where it happened.
      if (pointerPressedOrReleased_) return false;
      state_.position = event.position;
      return true;
    case Event::Kind::Button: {
      const auto b = static_cast<std::size_t>(event.code);
      // A repeat of the current state is consumed without raising an edge.
      if (state_.button[b] == event.down) return true;
      // With press, release, press queued for one button, each lands in its own frame: three
      // frames in all.
      if (state_.buttonDown[b] || state_.buttonUp[b]) return false;
      state_.button[b] = event.down;
      (event.down ? state_.buttonDown : state_.buttonUp)[b] = true;
      pointerPressedOrReleased_ = true;
      return true;
    }
    case Event::Kind::Key: {
      const auto k = static_cast<std::size_t>(event.code);
      if (state_.key[k] == event.down) return true;
      if (state_.keyDown[k] || state_.keyUp[k]) return false;
      state_.key[k] = event.down;
      (event.down ? state_.keyDown : state_.keyUp)[k] = true;
      return true;
    }
  }
  return true;
}
