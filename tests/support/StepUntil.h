#pragma once
// Runs frames of a test's runtime until a condition holds. Archives and
// downloads finish on worker threads, so the frames wait a little for them,
// within a bound of wall time (and of frames, when given).

#include <functional>
#include <limits>

class Runtime;

// done() once it holds, or false after 20 s or maxFrames frames.
bool StepUntil(Runtime& runtime, const std::function<bool()>& done,
               int maxFrames = std::numeric_limits<int>::max());
