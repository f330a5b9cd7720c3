#pragma once
// Shared sentinel values.

#include "platform/math/Vector3.h"

class MathDef {
 public:
  // Stands for "no point".
  static constexpr Vector3 InvalidPoint{10000, 10000, 10000};
};
