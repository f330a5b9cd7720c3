/*
 * Owns the tweens and moves them on from a frame hook. Killing a tween only flags it: Step, Kill
 * and KillAll raise busy_ while they run, and Settle erases the flagged tweens once the outermost
 * of them has ended. Tweens added meanwhile wait in joining_, so tweens_ keeps its size while it
 * is walked and references to its tweens stay valid.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/core/FrameHooks.h"

TweenManager::TweenManager(Runtime& runtime) : runtime_(runtime) {
  hook_ = runtime_.AddFrameHook(
      FrameStage::Tweens, [this](float) { Step(Time::deltaTime, Time::unscaledDeltaTime); },
      FrameHookOrder::kTweens);
}

// The hook captures this, so it must not outlive the manager.
TweenManager::~TweenManager() { runtime_.RemoveFrameHook(hook_); }

Tween& TweenManager::Add(float duration, Tween::Starter starter) {
  std::unique_ptr<Tween> tween(new Tween(duration, std::move(starter)));
  // Refers to the heap object, so it survives the list growing and the later move from joining_ to
  // tweens_.
  Tween& added = *tween;
  (busy_ > 0 ? joining_ : tweens_).push_back(std::move(tween));
  return added;
}

void TweenManager::Step(float gameDelta, float unscaledDelta) {
  ++busy_;
  // By index: callbacks may start tweens (they join later) or kill any tween.
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    Tween& tween = *tweens_[i];
    if (tween.killed_) continue;
    if (tween.Advance(tween.unscaled_ ? unscaledDelta : gameDelta)) tween.killed_ = true;
  }
  --busy_;
  Settle();
}

void TweenManager::Kill(Tween& tween, bool complete) {
  if (tween.killed_) return;
  ++busy_;
  // Flagged before Finish, so a callback that kills this tween again returns at the check above
  // instead of finishing it twice.
  tween.killed_ = true;
  if (complete && !tween.TargetLost()) tween.Finish();
  --busy_;
  Settle();
}

int TweenManager::KillAll(const Object& target, bool complete) {
  int killed = 0;
  ++busy_;
  for (auto* list : {&tweens_, &joining_}) {
    // By index: a completion callback may start tweens.
    for (std::size_t i = 0; i < list->size(); ++i) {
      Tween& tween = *(*list)[i];
      if (tween.killed_ || !tween.HasTarget(target)) continue;
      tween.killed_ = true;
      if (complete) tween.Finish();
      ++killed;
    }
  }
  --busy_;
  Settle();
  return killed;
}

std::size_t TweenManager::activeCount() const {
  auto live = [](const std::unique_ptr<Tween>& t) { return !t->killed_; };
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), live) +
                                  std::count_if(joining_.begin(), joining_.end(), live));
}

void TweenManager::Settle() {
  // A kill made from a callback inside Step lands here with busy_ at 1 and leaves the clean-up to
  // Step.
  if (busy_ > 0) return;
  auto dead = [](const std::unique_ptr<Tween>& t) { return t->killed_; };
  std::erase_if(tweens_, dead);
  for (auto& tween : joining_)
    if (!tween->killed_) tweens_.push_back(std::move(tween));
  joining_.clear();
}
