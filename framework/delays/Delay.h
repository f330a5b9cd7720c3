#pragma once
// One delayed callback, pooled through ObjectPool.

#include <functional>
#include <string>

#include "framework/pools/IPoolable.h"

class Delay : public IPoolable {
 public:
  float tiggerTime = 0;            // the delay clock value at which it fires
  std::function<void()> callback;  // may be empty
  bool isDead = false;             // fired or cancelled: it never fires again
  std::string name;                // its name within a group

  void OnCreate() override {}
  void OnNew() override {
    tiggerTime = 0;
    callback = nullptr;
    isDead = false;
  }
  void OnDelete() override {}
};
