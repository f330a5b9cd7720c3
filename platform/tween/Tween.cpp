/*
 * Each factory wraps its animation in a starter, which reads the start value when the tween begins
 * and returns an applier that writes the value for an eased factor. Custom hands the starter to
 * the tween manager, and the setters adjust the tween and return it for chaining. Advance uses up
 * the delay, begins the tween once, applies the eased progress and then runs the callbacks; Finish
 * jumps straight to the end.
 */
#include "platform/tween/Tween.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Graphic.h"

namespace {

// Slack for durations summed from float frame steps.
constexpr double kEndSlack = 1e-6;

TweenManager& Manager() { return Runtime::Current().Service<TweenManager>(); }

// Not clamped, so overshooting eases work: from 0 to 10 with factor 1.1 gives 11.
float Unclamped(float from, float to, float factor) { return from + (to - from) * factor; }

Vector3 Unclamped(const Vector3& from, const Vector3& to, float factor) {
  return from + (to - from) * factor;
}

// Along the shortest arc from `from` to `to`; factors past 0..1 (the Back
// eases) carry on beyond the ends.
Quaternion SlerpUnclamped(const Quaternion& from, const Quaternion& to, float factor) {
  Quaternion delta = Quaternion::Inverse(from) * to;
  // A quaternion and its negative are the same rotation; the one with w >= 0 turns by at most 180
  // degrees.
  if (delta.w < 0) delta = {-delta.x, -delta.y, -delta.z, -delta.w};
  const float sinHalf = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
  // The ends practically coincide, and dividing by sinHalf would give a meaningless axis.
  if (sinHalf < 1e-6f) return to;
  // For a quarter turn sinHalf and w are both about 0.707, which gives 90 degrees; factor 1.1 then
  // turns by 99.
  const float angle = 2.0f * std::atan2(sinHalf, delta.w) * Mathf::Rad2Deg;
  const Vector3 axis{delta.x / sinHalf, delta.y / sinHalf, delta.z / sinHalf};
  return from * Quaternion::AngleAxis(angle * factor, axis);
}

}  // namespace

// A negative or NaN duration fails the comparison and becomes 0, which completes on the first step
// after the delay.
Tween::Tween(float duration, Starter starter)
    : duration_(duration > 0 ? duration : 0), starter_(std::move(starter)) {}

Tween& Tween::Fade(Graphic& graphic, float endAlpha, float duration) {
  Ref<Graphic> target(graphic);
  return Custom(duration, [target, endAlpha]() -> Applier {
    const float startAlpha = target->color.a;
    return [target, startAlpha, endAlpha](float factor) {
      // The Ref is used unchecked here; SetTarget below is what lets Advance stop before touching
      // a destroyed graphic.
      target->color.a = Unclamped(startAlpha, endAlpha, factor);
    };
  }).SetTarget(graphic);
}

Tween& Tween::Int(int from, int to, float duration, std::function<void(int)> setter) {
  return Custom(duration, [from, to, setter = std::move(setter)]() -> Applier {
    return [from, to, setter](float factor) {
      setter(Mathf::RoundToInt(Unclamped(float(from), float(to), factor)));
    };
  });
}

Tween& Tween::Float(float from, float to, float duration, std::function<void(float)> setter) {
  return Custom(duration, [from, to, setter = std::move(setter)]() -> Applier {
    return [from, to, setter](float factor) { setter(Unclamped(from, to, factor)); };
  });
}

Tween& Tween::LocalRotate(Transform& transform, const Vector3& endEuler, float duration) {
  Ref<Transform> target(transform);
  const Quaternion end = Quaternion::Euler(endEuler);
  return Custom(duration, [target, end]() -> Applier {
    const Quaternion start = target->localRotation();
    return [target, start, end](float factor) {
      // Writes the exact end rotation, free of the rounding in the slerp.
      target->SetLocalRotation(factor == 1.0f ? end : SlerpUnclamped(start, end, factor));
    };
  }).SetTarget(transform);
}

Tween& Tween::Move(Transform& transform, const Vector3& endPosition, float duration) {
  Ref<Transform> target(transform);
  return Custom(duration, [target, endPosition]() -> Applier {
    const Vector3 start = target->position();
    return [target, start, endPosition](float factor) {
      target->SetPosition(Unclamped(start, endPosition, factor));
    };
  }).SetTarget(transform);
}

Tween& Tween::LocalMove(Transform& transform, const Vector3& endPosition, float duration) {
  Ref<Transform> target(transform);
  return Custom(duration, [target, endPosition]() -> Applier {
    const Vector3 start = target->localPosition();
    return [target, start, endPosition](float factor) {
      target->SetLocalPosition(Unclamped(start, endPosition, factor));
    };
  }).SetTarget(transform);
}

Tween& Tween::Custom(float duration, Starter starter) { return Manager().Add(duration, std::move(starter)); }

Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  // Once the tween runs, a new delay is ignored. Before that it replaces whatever was left of the
  // old one.
  if (started_) return *this;
  delay_ = seconds > 0 ? seconds : 0;
  delayLeft_ = delay_;
  return *this;
}

Tween& Tween::SetUpdate(bool unscaledTime) {
  unscaled_ = unscaledTime;
  return *this;
}

Tween& Tween::SetTarget(Object& target) {
  target_ = Ref<Object>(target);
  // An empty Ref alone could not tell a destroyed target from one that was never set.
  hasTarget_ = true;
  return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
  onUpdate_ = std::move(callback);
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
  onComplete_ = std::move(callback);
  return *this;
}

void Tween::Kill(const Ref<Tween>& tween, bool complete) {
  if (Tween* t = tween.Get()) Manager().Kill(*t, complete);
}

int Tween::KillAll(const Object& target, bool complete) {
  if (!Runtime::Exists()) return 0;
  TweenManager* manager = Runtime::Current().FindService<TweenManager>();
  return manager ? manager->KillAll(target, complete) : 0;
}

bool Tween::HasTarget(const Object& target) const { return hasTarget_ && target_.Get() == &target; }

bool Tween::Advance(double dt) {
  if (TargetLost()) return true;
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return false;
    // The part of the step beyond the delay counts towards the duration: with 0.1 s left and a
    // step of 0.25 s, the tween starts 0.15 s in.
    dt = -delayLeft_;
    delayLeft_ = 0;
  }
  Begin();
  elapsed_ += dt;
  // With a duration of 0.5, an elapsed 0.4999995 already counts as done. A zero duration is done
  // at once, so the division below never sees it.
  const bool done = elapsed_ >= double(duration_) - kEndSlack;
  const float progress = done ? 1.0f : float(elapsed_ / double(duration_));
  applier_(Easing::Evaluate(ease_, progress));
  if (onUpdate_) onUpdate_();
  if (done && onComplete_) onComplete_();
  return done;
}

void Tween::Begin() {
  if (started_) return;
  // Set before the starter runs, so a nested Begin cannot run it twice.
  started_ = true;
  applier_ = starter_();
}

void Tween::Finish() {
  // A tween still waiting for its delay has no applier yet, so its start value is taken now. The
  // factor 1 is passed directly, bypassing the ease.
  Begin();
  applier_(1.0f);
  if (onUpdate_) onUpdate_();
  if (onComplete_) onComplete_();
}
