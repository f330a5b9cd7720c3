/*
 * Computes a reconnect wait by doubling the first delay per attempt up to a cap, then shortening
 * it by a random share.
 */
#include "framework/net/Backoff.h"

#include <algorithm>
#include <cmath>

namespace Networks {

std::chrono::milliseconds Backoff::Delay(std::int32_t attempt, const NetSettings& settings, double random) {
  const double first = static_cast<double>(settings.reconnectDelay.count());
  const double most = static_cast<double>(settings.reconnectMaxDelay.count());
  // Past 2^30 the cap has long been reached; the exponent stays small.
  const double grown = std::min(most, first * std::ldexp(1.0, std::clamp(attempt, 0, 30)));
  const double jitter = std::clamp(settings.reconnectJitter, 0.0, 1.0) * std::clamp(random, 0.0, 1.0);
  // First 1000 ms, maximum 30000 ms, attempt 3, jitter 0.2 and random 0.5 give 8000 * 0.9 = 7200
  // ms.
  return std::chrono::milliseconds(static_cast<std::int64_t>(std::llround(grown * (1.0 - jitter))));
}

}  // namespace Networks
