#include "framework/delays/DelayList.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "framework/pools/ObjectPool.h"

namespace {

// Returns a fired delay to the pool when its callback is over, also when it throws.
struct ReturnToPool {
  void operator()(Delay* delay) const { ObjectPool::Delete(delay); }
};

}  // namespace

void DelayList::Remove(Delay* delay) {
  if (delay == nullptr || delay->isDead) return;
  const auto it = std::find_if(live_.begin(), live_.end(), [delay](const Entry& e) { return e.delay == delay; });
  if (it == live_.end()) return;
  delay->isDead = true;
  if (walking_) {
    // Whether carried over or still to be walked, the next look at the delay
    // itself finds it dead and drops it.
    cancelledCarried_ = cancelledCarried_ || std::size_t(it - live_.begin()) < kept_;
    it->time = -std::numeric_limits<float>::infinity();
    return;
  }
  live_.erase(it);
  ObjectPool::Delete(delay);
}

void DelayList::Keep(std::size_t i, Entry entry) {
  // Nothing is written while nothing before has been consumed: a walk over
  // waiting delays only reads.
  if (kept_ != i) {
    live_[kept_] = entry;
    live_[i].delay = nullptr;
  } else if (entry.time != live_[i].time) {
    live_[i].time = entry.time;
  }
  ++kept_;
}

void DelayList::Update(float now) {
  walking_ = true;
  clearedDuringWalk_ = false;
  cancelledCarried_ = false;
  struct WalkEnd {
    bool& walking;
    ~WalkEnd() { walking = false; }
  } walkEnd{walking_};
  // The waiting delays in front of the first one due stay where they are: a
  // plain scan of the times, with no callback that could change the list.
  std::size_t i = 0;
  const Entry* front = live_.data();
  for (const std::size_t n = live_.size(); i < n && front[i].delay != nullptr && now < front[i].time;) ++i;
  kept_ = i;
  for (; i < live_.size(); ++i) {
    const Entry slot = live_[i];
    if (slot.delay == nullptr) continue;
    if (now < slot.time) {
      Keep(i, slot);
    } else if (slot.delay->isDead) {
      live_[i].delay = nullptr;
      ObjectPool::Delete(slot.delay);
    } else if (now >= slot.delay->tiggerTime) {
      // The walk owns the delay while its callback runs, so that nothing the
      // callback does to the list can free it.
      live_[i].delay = nullptr;
      const std::unique_ptr<Delay, ReturnToPool> firing(slot.delay);
      firing->isDead = true;
      if (firing->callback) firing->callback();
      if (std::exchange(clearedDuringWalk_, false)) i = static_cast<std::size_t>(-1);
    } else {
      Keep(i, {slot.delay, slot.delay->tiggerTime});
    }
  }
  // Delays carried over and then cancelled by a later callback.
  std::size_t end = kept_;
  if (std::exchange(cancelledCarried_, false)) {
    end = 0;
    for (std::size_t k = 0; k < kept_; ++k) {
      if (live_[k].delay->isDead) {
        ObjectPool::Delete(live_[k].delay);
        continue;
      }
      live_[end++] = live_[k];
    }
  }
  live_.resize(end);
}

void DelayList::Clear() {
  // During a walk live_ holds what it carries over and what it has still to
  // walk, so every pending delay exactly once.
  for (const Entry& e : live_) delete e.delay;
  live_.clear();
  kept_ = 0;
  if (walking_) clearedDuringWalk_ = true;
}

std::size_t DelayList::Count() const {
  return static_cast<std::size_t>(
      std::count_if(live_.begin(), live_.end(), [](const Entry& e) { return e.delay != nullptr && !e.delay->isDead; }));
}
