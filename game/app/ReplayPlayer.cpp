/*
 * Drives a runtime one recorded frame at a time. StepFrame applies the entries of the coming
 * frame, then steps the runtime, during which the screen hook puts back the recorded size if
 * something changed it.
 */
#include "game/app/ReplayPlayer.h"

#include <utility>

#include "platform/camera/Screen.h"
#include "platform/core/Runtime.h"

namespace {
// After a window has pumped its events (and set its own size), before the input is applied.
constexpr int kScreenOrder = -1500;
}  // namespace

// The size is read from replay_, since the parameter has been moved from by then; this needs
// replay_ to stay declared before width_ and height_.
ReplayPlayer::ReplayPlayer(Runtime& runtime, ReplayFile replay)
    : runtime_(runtime),
      frameOrigin_(runtime.frameCount()),
      replay_(std::move(replay)),
      width_(replay_.width),
      height_(replay_.height) {
  runtime_.Service<InputService>().SetInjectionBlocked(true);
  screenHook_ = runtime_.AddFrameHook(
      FrameStage::Input,
      [this](float) {
        // A replay without a size (0, the default) leaves the screen alone.
        if (width_ > 0 && height_ > 0 && (Screen::width() != width_ || Screen::height() != height_))
          Screen::SetResolution(width_, height_);
      },
      kScreenOrder);
}

// The hook captures this, so it must go before the player does. The input service is looked up
// anew because it may be gone by now.
ReplayPlayer::~ReplayPlayer() {
  runtime_.RemoveFrameHook(screenHook_);
  if (InputService* input = runtime_.FindService<InputService>()) input->SetInjectionBlocked(false);
}

bool ReplayPlayer::StepFrame() {
  // The frame about to run, hence the + 1: with an origin of 40 and a count still at 40, this is
  // frame 1.
  const int frame = runtime_.frameCount() - frameOrigin_ + 1;
  if (frame > replay_.frames) return false;
  float step = replay_.step;
  InputService& input = runtime_.Service<InputService>();
  // next_ only moves forward and stops at the first entry of another frame. If the runtime were
  // stepped elsewhere in between, the skipped frame's entries would hold it there for good.
  for (; next_ < replay_.entries.size() && replay_.entries[next_].frame == frame; ++next_) {
    const ReplayFile::Entry& entry = replay_.entries[next_];
    switch (entry.kind) {
      // Holds for this frame only; the next one starts again from the header's step. A screen size
      // stays until the next change.
      case ReplayFile::Entry::Kind::Step: step = entry.step; break;
      case ReplayFile::Entry::Kind::Screen:
        width_ = entry.width;
        height_ = entry.height;
        Screen::SetResolution(width_, height_);
        break;
      case ReplayFile::Entry::Kind::Input: input.Enqueue(entry.event); break;
    }
  }
  runtime_.Step(step);
  return true;
}
