#include "framework/delays/DelayList.h"

#include <algorithm>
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
  const auto it = std::find(live_.begin(), live_.end(), delay);
  const bool carried =
      walking_ && std::find(mNextAliveList.begin(), mNextAliveList.end(), delay) != mNextAliveList.end();
  if (it == live_.end() && !carried) return;
  delay->isDead = true;
  if (walking_) {
    cancelledCarried_ = cancelledCarried_ || carried;
    return;
  }
  live_.erase(it);
  ObjectPool::Delete(delay);
}

void DelayList::Drop(Delay*& slot) {
  ObjectPool::Delete(std::exchange(slot, nullptr));
}

void DelayList::Update(float now) {
  mNextAliveList.clear();
  walking_ = true;
  clearedDuringWalk_ = false;
  cancelledCarried_ = false;
  struct WalkEnd {
    bool& walking;
    ~WalkEnd() { walking = false; }
  } walkEnd{walking_};
  for (std::size_t i = 0; i < live_.size(); ++i) {
    Delay*& slot = live_[i];
    if (slot == nullptr) continue;
    if (slot->isDead) {
      Drop(slot);
    } else if (now >= slot->tiggerTime) {
      // The walk owns the delay while its callback runs, so that nothing the
      // callback does to the list can free it.
      const std::unique_ptr<Delay, ReturnToPool> firing(std::exchange(slot, nullptr));
      firing->isDead = true;
      if (firing->callback) firing->callback();
      if (std::exchange(clearedDuringWalk_, false)) i = static_cast<std::size_t>(-1);
    } else {
      mNextAliveList.push_back(slot);
    }
  }
  // Delays carried over and then cancelled by a later callback.
  if (std::exchange(cancelledCarried_, false)) {
    std::erase_if(mNextAliveList, [](Delay* delay) {
      if (!delay->isDead) return false;
      ObjectPool::Delete(delay);
      return true;
    });
  }
  live_.clear();
  std::swap(live_, mNextAliveList);
}

void DelayList::Clear() {
  // What a walk carries over keeps its slot in live_ until the walk ends, so
  // live_ holds every pending delay exactly once.
  for (Delay* delay : live_) delete delay;
  live_.clear();
  mNextAliveList.clear();
  if (walking_) clearedDuringWalk_ = true;
}

std::size_t DelayList::Count() const {
  return static_cast<std::size_t>(
      std::count_if(live_.begin(), live_.end(), [](Delay* d) { return d != nullptr && !d->isDead; }));
}
