#pragma once
// Marks a clone made by a pool with the name of that pool.

#include <string>

#include "platform/core/Behaviour.h"

namespace QV {

class PoolID : public Behaviour {
 public:
  std::string poolName;
};

}  // namespace QV
