#pragma once
// Tween: animates one value from its current state to an end value over a
// duration, shaped by an ease (OutQuad unless set). Tweens advance in the
// Tweens stage of the frame, on game time unless SetUpdate(true) asks for
// unscaled time, so game-time tweens stand still while Time::timeScale is 0.
//
//   Tween::Fade(mask, 0, 3).SetEase(Ease::InCubic).OnComplete([&] { ... });
//   Ref<Tween> countUp = Tween::Int(from, to, 0.5f, [&](int v) { ... });
//
// A tween is an Object owned by the tween manager: hold it across frames with
// Ref<Tween>, which reads as empty once the tween has completed or was killed.
// A tween with a target (the factories set it; SetTarget adds one) dies
// silently with its target. The start value is taken when the tween starts,
// that is after its delay. Callbacks run on the main thread and may start or
// kill tweens; a tween started during the Tweens stage first moves next frame.

#include <functional>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Ease.h"

class Graphic;
class Transform;

class Tween final : public Object {
 public:
  // Sets the value for an eased factor (0 at the start, 1 at the end).
  using Applier = std::function<void(float factor)>;
  // Runs when the tween starts: takes the start value, returns the applier.
  using Starter = std::function<Applier()>;

  // The alpha of a graphic's colour to endAlpha.
  static Tween& Fade(Graphic& graphic, float endAlpha, float duration);
  // Integer steps from `from` to `to`, each rounded half to even.
  static Tween& Int(int from, int to, float duration, std::function<void(int)> setter);
  static Tween& Float(float from, float to, float duration, std::function<void(float)> setter);
  // The local rotation to the Euler angles endEuler, along the shortest arc.
  static Tween& LocalRotate(Transform& transform, const Vector3& endEuler, float duration);
  static Tween& Move(Transform& transform, const Vector3& endPosition, float duration);
  static Tween& LocalMove(Transform& transform, const Vector3& endPosition, float duration);
  // Any value: starter runs when the tween starts.
  static Tween& Custom(float duration, Starter starter);

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // true: advance on unscaled time, unaffected by Time::timeScale.
  Tween& SetUpdate(bool unscaledTime);
  // The tween dies, without completing, once target is destroyed.
  Tween& SetTarget(Object& target);
  // Called after every step that moved the value, the last one included.
  Tween& OnUpdate(std::function<void()> callback);
  // Called once, after the last step.
  Tween& OnComplete(std::function<void()> callback);

  // Stops a tween; with complete, it jumps to its end value and completes.
  static void Kill(const Ref<Tween>& tween, bool complete = false);
  // Stops every tween whose target is target; returns how many.
  static int KillAll(const Object& target, bool complete = false);

  [[nodiscard]] float duration() const { return duration_; }
  [[nodiscard]] float delay() const { return delay_; }
  [[nodiscard]] Ease ease() const { return ease_; }
  [[nodiscard]] bool unscaledTime() const { return unscaled_; }
  // Seconds of the duration gone by (the delay not counted).
  [[nodiscard]] double elapsed() const { return elapsed_; }
  [[nodiscard]] bool killed() const { return killed_; }
  [[nodiscard]] bool HasTarget(const Object& target) const;

 private:
  friend class TweenManager;
  Tween(float duration, Starter starter);
  // Moves the tween on; true once it is over (completed, or its target gone).
  bool Advance(double dt);
  // Takes the start value, once.
  void Begin();
  // Jumps to the end value and completes.
  void Finish();
  [[nodiscard]] bool TargetLost() const { return hasTarget_ && !target_; }

  float duration_;
  float delay_ = 0;
  double delayLeft_ = 0;
  double elapsed_ = 0;
  Ease ease_ = Ease::OutQuad;
  bool unscaled_ = false;
  bool started_ = false;
  bool killed_ = false;
  bool hasTarget_ = false;
  Ref<Object> target_;
  Starter starter_;
  Applier applier_;
  std::function<void()> onUpdate_;
  std::function<void()> onComplete_;
};
