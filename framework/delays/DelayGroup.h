#pragma once
// A chain of named delays that fire one after another, each delayTime seconds
// after the one before it. Pooled through ObjectPool; the group owns its delays.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/delays/Delay.h"
#include "framework/pools/IPoolable.h"

class DelayGroup : public IPoolable {
 public:
  std::unordered_map<std::string, Delay*> delayDic;
  std::vector<Delay*> delayList;
  bool isDead = false;      // finished, or removed
  std::int32_t index = -1;  // the current delay; -1 while empty

  DelayGroup() = default;
  DelayGroup(const DelayGroup&) = delete;
  DelayGroup& operator=(const DelayGroup&) = delete;
  ~DelayGroup() override;

  // The current delay; null while the group is empty.
  [[nodiscard]] Delay* Current() const;

  // Chains a delay firing delayTime seconds after the group's last one (after
  // now, on the delay clock, for the first). Names are unique within a group:
  // a repeated name throws DuplicateKeyError and adds nothing. Returns this.
  DelayGroup* AddDelay(float delayTime, const std::string& name, std::function<void()> callback);
  // Moves to the next delay, or finishes the group after the last.
  void Next();

  void OnCreate() override {}
  void OnNew() override {
    index = -1;
    isDead = false;
  }
  // Returns every delay of the group to the pool.
  void OnDelete() override;
};
