#pragma once
// The list of pending delays behind DelayManager and QV::Logic::DelayObject.
//
// An update walks the list from the front, re-reading its length, so delays
// added by callbacks are visited in the same walk. Due delays fire in the order
// they were added and go back to the object pool once their callback returns;
// dead (cancelled) delays are dropped into the pool. A callback may add,
// cancel or clear delays: the walk neither skips nor loses any, and a callback
// that throws leaves every pending delay pending.
//
// Each entry keeps its delay's trigger time beside the pointer, so the walk
// reads only this list for the delays that are not due, and it keeps them in
// place (moved down over the consumed ones), so a walk over many waiting
// delays neither touches the delays nor writes a second list. The time is the
// one the delay had when added: a trigger time changed later through a handle
// is read once the old one is reached.

#include <cstddef>
#include <vector>

#include "framework/delays/Delay.h"

class DelayList {
 public:
  DelayList() = default;
  DelayList(const DelayList&) = delete;
  DelayList& operator=(const DelayList&) = delete;
  ~DelayList() { Clear(); }

  void Add(Delay* delay) { live_.push_back({delay, delay->tiggerTime}); }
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
  struct Entry {
    Delay* delay;  // null once consumed by a walk
    float time;    // when a walk next looks at the delay itself
  };
  // Keeps what the walk at index i carries over, at the next kept place.
  void Keep(std::size_t i, Entry entry);

  // During a walk [0, kept_) is what it carries over, [kept_, i] is consumed
  // and the rest is still to be walked.
  std::vector<Entry> live_;
  std::size_t kept_ = 0;
  bool walking_ = false;
  bool clearedDuringWalk_ = false;
  bool cancelledCarried_ = false;  // a delay already carried over was cancelled
};
