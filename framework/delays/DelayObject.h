#pragma once
// A component with its own pending delays on the delay clock of DelayManager,
// so that it can drop all of them at once. Its Update fires what is due (the
// clock itself advances only in DelayManager::Update); subclasses that extend
// Update call DelayObject::Update() too. Pending delays die with the component.

#include <functional>

#include "framework/delays/DelayList.h"
#include "framework/pools/PoolSlots.h"
#include "platform/core/Behaviour.h"

namespace QV::Logic {

class DelayObject : public Behaviour {
 public:
  // Fires action once the delay clock has advanced by time seconds.
  PoolRef<Delay> AddDelay(float time, std::function<void()> action);
  // Cancels a pending delay: it never fires. Stale handles are ignored.
  void RemoveDelay(PoolRef<Delay> delay) {
    if (Delay* pending = delay.Get()) mDelays.Remove(pending);
  }

  void Update() override { UpdateDelay(); }

 protected:
  DelayObject() = default;
  // Forgets every pending delay.
  void RemoveAllDelay() { mDelays.Clear(); }

 private:
  void UpdateDelay();

  DelayList mDelays;
};

}  // namespace QV::Logic
