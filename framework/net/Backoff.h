#pragma once
// The delay before a reconnect attempt: exponential, capped, with jitter.

#include <chrono>
#include <cstdint>

#include "framework/net/NetSettings.h"

namespace Networks {

struct Backoff {
  // The delay before attempt number attempt (0 for the first) given a
  // random draw in [0, 1): min(max, first * 2^attempt) * (1 - jitter * random).
  [[nodiscard]] static std::chrono::milliseconds Delay(std::int32_t attempt, const NetSettings& settings,
                                                       double random);
};

}  // namespace Networks
