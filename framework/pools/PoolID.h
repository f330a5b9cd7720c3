#pragma once
// Marks a clone made by a pool with the name of that pool.

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"

namespace QV {

class PoolID : public Behaviour {
 public:
  std::string poolName;
  // Counts the clone's hand-outs, so a delayed return made during one of them
  // does nothing once the clone has been handed out again (not saved).
  std::uint32_t spawnGeneration = 0;
};

}  // namespace QV
