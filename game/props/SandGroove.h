#pragma once
// SandGroove: a groove on which sand bags pile up in layers of
// SandBag::mBagHeightOffset.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

class SandBag;

class SandGroove : public Behaviour {
 public:
  std::vector<Ref<SandBag>> mSandBags;

  void AddSandBag(SandBag& sandBag);
  // The top of the pile: the groove's position raised one layer per bag.
  [[nodiscard]] Vector3 GetSandBagPos() const;
};
