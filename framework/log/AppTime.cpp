#include "framework/log/AppTime.h"

void AppTime::Update(const Clock& clock) {
  time = clock.time;
  deltaTime = clock.deltaTime;
  frameCount = clock.frameCount;
  realtimeSinceStartup = clock.realtimeSinceStartup;
  unscaledTime = clock.unscaledTime;
  unscaledDeltaTime = clock.unscaledDeltaTime;
}
