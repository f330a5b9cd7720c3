#pragma once
// Calls after a number of seconds of the engine's game time (not the delay
// clock), through a stepped routine on this component.

#include <functional>

#include "framework/app/SingletonMono.h"
#include "platform/core/Routine.h"

class DelayUtility : public SingletonMono<DelayUtility> {
 public:
  void AddDelay(float time, std::function<void()> onCompleted);

 private:
  static Routine _Delay(float dt, std::function<void()> onCompleted);
};
