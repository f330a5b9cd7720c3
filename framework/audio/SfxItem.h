#pragma once
// SfxItem: one effect object placed by SfxManager, with the game time at which
// it expires. Pooled through ObjectPool; giving it back to the pool (OnDelete)
// returns a pooled object to its named pool at once, or destroys an object of
// its own.

#include <cstdint>

#include "framework/pools/IPoolable.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class SfxItem : public IPoolable {
 public:
  std::int32_t id = 0;  // the key in SfxManager
  Ref<GameObject> obj;
  float time = 0;  // game time of expiry
  bool isFromPool = false;

  void OnCreate() override {}
  void OnNew() override {}
  void OnDelete() override;
  // Each frame of the item's life; nothing by default.
  virtual void OnUpdate(float elpasedTime, float realElpasedTime) {
    (void)elpasedTime;
    (void)realElpasedTime;
  }
};
