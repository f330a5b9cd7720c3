#pragma once
// The double-buffered list of pending delays behind DelayManager and
// QV::Logic::DelayObject.
//
// An update walks the list from the front, re-reading its length, so delays
// added by callbacks are visited in the same walk. Due delays fire in the order
// they were added and go back to the object pool once their callback returns;
// dead (cancelled) delays are dropped into the pool. A callback may add,
// cancel or clear delays: the walk neither skips nor loses any, and a callback
// that throws leaves every pending delay pending.

#include <cstddef>
#include <vector>

#include "framework/delays/Delay.h"

class DelayList {
 public:
  DelayList() = default;
  DelayList(const DelayList&) = delete;
  DelayList& operator=(const DelayList&) = delete;
  ~DelayList() { Clear(); }

  void Add(Delay* delay) { live_.push_back(delay); }
  // Marks it dead and drops it into the pool; during a walk the walk does the
  // dropping. Delays that are not pending here (already fired) are ignored.
  // The delay must be one handed out now (a live PoolRef's object).
  void Remove(Delay* delay);
  // Fires what is due at clock value now.
  void Update(float now);
  // Frees every pending delay without returning it to the pool.
  void Clear();

  [[nodiscard]] std::size_t Count() const;

 private:
  void Drop(Delay*& slot);

  std::vector<Delay*> live_;           // walked; a null slot was consumed by the walk
  std::vector<Delay*> mNextAliveList;  // what survives the walk; swapped in after it
  bool walking_ = false;
  bool clearedDuringWalk_ = false;
  bool cancelledCarried_ = false;  // a delay already carried over was cancelled
};
