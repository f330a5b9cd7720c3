/*
 * Steps a runtime until the caller's condition holds, testing it before the first frame too.
 */
#include "tests/support/StepUntil.h"

#include <chrono>
#include <thread>

#include "platform/core/Runtime.h"

bool StepUntil(Runtime& runtime, const std::function<bool()>& done, int maxFrames) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  for (int frame = 0; frame < maxFrames && !done() && std::chrono::steady_clock::now() < deadline; ++frame) {
    runtime.Step();
    if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // Asked afresh, so a condition met by the last allowed frame counts.
  return done();
}
