/*
 * Ties each handed-out object to a numbered slot through poolSlot_ and reuses freed numbers, last
 * freed first.
 */
#include "framework/pools/PoolSlots.h"

IPoolable::~IPoolable() { PoolSlots::Release(*this); }

void PoolSlots::Acquire(IPoolable& object) {
  if (object.poolSlot_ != 0) return;
  Tables& table = Table();
  if (table.free.empty()) {
    table.slots.push_back({&object, 1});
    object.poolSlot_ = static_cast<std::uint32_t>(table.slots.size() - 1);
    return;
  }
  object.poolSlot_ = table.free.back();
  table.free.pop_back();
  // The generation stays as Release left it, so handles from the slot's previous use don't match.
  table.slots[object.poolSlot_].object = &object;
}

void PoolSlots::Release(IPoolable& object) {
  const std::uint32_t index = object.poolSlot_;
  if (index == 0) return;
  Slot& slot = Table().slots[index];
  slot.object = nullptr;
  if (++slot.generation == 0) slot.generation = 1;  // 0 is the empty handle's
  Table().free.push_back(index);
  object.poolSlot_ = 0;
}
