/*
 * Copies the engine's clock into the framework's statics, which then hold still until the next
 * Update.
 */
#include "framework/log/AppTime.h"

#include "platform/core/Time.h"

void AppTime::Update() {
  // Positional, so the order must match the fields of Clock: two swapped floats would still
  // compile.
  Update({Time::time, Time::deltaTime, Time::frameCount, Time::realtimeSinceStartup, Time::unscaledTime,
          Time::unscaledDeltaTime});
}

void AppTime::Update(const Clock& clock) {
  time = clock.time;
  deltaTime = clock.deltaTime;
  frameCount = clock.frameCount;
  realtimeSinceStartup = clock.realtimeSinceStartup;
  unscaledTime = clock.unscaledTime;
  unscaledDeltaTime = clock.unscaledDeltaTime;
}
