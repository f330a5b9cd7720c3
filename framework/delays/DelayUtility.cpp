/*
 * Runs a callback after a wait by starting a coroutine, which takes the callback by value so that
 * it outlives the call to AddDelay.
 */
#include "framework/delays/DelayUtility.h"

#include "platform/core/ClassRegistry.h"

void DelayUtility::AddDelay(float time, std::function<void()> onCompleted) {
  StartRoutine(_Delay(time, std::move(onCompleted)));
}

Routine DelayUtility::_Delay(float dt, std::function<void()> onCompleted) {
  co_await WaitForSeconds{dt};
  if (onCompleted) onCompleted();
}

PLATFORM_CLASS(DelayUtility, "DelayUtility", Behaviour)
