#pragma once
// TweenManager: the runtime service that owns every tween and advances them
// in the Tweens stage of the frame (hook order 0). Game code uses the static
// operations of Tween; this class is their back end.

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/tween/Tween.h"

class TweenManager : public RuntimeService {
 public:
  explicit TweenManager(Runtime& runtime);
  ~TweenManager() override;

  Tween& Add(float duration, Tween::Starter starter);
  // Moves every tween on by its clock's step, then drops the finished ones.
  void Step(float gameDelta, float unscaledDelta);
  void Kill(Tween& tween, bool complete);
  int KillAll(const Object& target, bool complete);
  // Tweens that are neither finished nor killed.
  [[nodiscard]] std::size_t activeCount() const;

 private:
  // Drops finished tweens and lets the joining ones in, unless a step or a
  // kill is still going through the lists.
  void Settle();

  Runtime& runtime_;
  int hook_ = 0;
  std::vector<std::unique_ptr<Tween>> tweens_;
  // Started while the lists are being walked: they join afterwards.
  std::vector<std::unique_ptr<Tween>> joining_;
  int busy_ = 0;
};
