#include "game/app/ReplayPlayer.h"

#include <utility>

#include "platform/camera/Screen.h"
#include "platform/core/Runtime.h"

ReplayPlayer::ReplayPlayer(Runtime& runtime, ReplayFile replay) : runtime_(runtime), replay_(std::move(replay)) {
  runtime_.Service<InputService>().SetInjectionBlocked(true);
}

ReplayPlayer::~ReplayPlayer() {
  if (InputService* input = runtime_.FindService<InputService>()) input->SetInjectionBlocked(false);
}

bool ReplayPlayer::StepFrame() {
  const int frame = runtime_.frameCount() + 1;
  if (frame > replay_.frames) return false;
  float step = replay_.step;
  InputService& input = runtime_.Service<InputService>();
  for (; next_ < replay_.entries.size() && replay_.entries[next_].frame == frame; ++next_) {
    const ReplayFile::Entry& entry = replay_.entries[next_];
    switch (entry.kind) {
      case ReplayFile::Entry::Kind::Step: step = entry.step; break;
      case ReplayFile::Entry::Kind::Screen: Screen::SetResolution(entry.width, entry.height); break;
      case ReplayFile::Entry::Kind::Input: input.Enqueue(entry.event); break;
    }
  }
  runtime_.Step(step);
  return true;
}
