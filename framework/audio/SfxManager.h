#pragma once
// SfxManager: places effect objects (from the named pools, or of their own)
// and takes them back once their lifetime is over. Items are keyed by ids
// 0, -1, -2, ... Init must run first; until then the per-frame step does
// nothing and the other operations assert. An item expires in the first
// per-frame step at or after its expiry time (one with a lifetime of 0 in
// the next step). Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <queue>
#include <string>

#include "framework/app/SingletonMono.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include "framework/audio/SfxItem.h"

class SfxManager : public SingletonMono<SfxManager> {
 public:
  // A live item; letting go of it gives it back to ObjectPool.
  struct ReturnToPool {
    void operator()(SfxItem* item) const;
  };
  using ItemPtr = std::unique_ptr<SfxItem, ReturnToPool>;

  static inline std::int32_t m_SerialId = 0;  // the next id; counts down

  std::unique_ptr<std::map<std::int32_t, ItemPtr>> m_Items;  // live items
  std::unique_ptr<std::queue<std::int32_t>> m_Remove;         // ids to remove at the end of the step

  // Creates the item map and removal queue (returning any live items first).
  void Init();
  // A clone from the pool named path, placed and timed; nullptr when there is no such pool.
  SfxItem* PlaySfxFromPool(const std::string& path, const Vector3& position, const Quaternion& rotation,
                           float destoryTime, Transform* parent);
  // Activates obj, places it under parent (the scene root for none) at the
  // world pose, and keeps it for destoryTime seconds of game time.
  SfxItem* InitSfxItem(GameObject& obj, const Vector3& position, const Quaternion& rotation, float destoryTime,
                       bool isFromPool, Transform* parent);
  // Returns the item now, if it is live; the result is false in every case.
  bool RemoveSfx(std::int32_t id);
  // Loads the object template at path by the resource manager.
  void GetSfx(const std::string& path, std::function<void(GameObject*)> callback);

  void Update() override;
  void OnDestroy() override;

 private:
  static std::int32_t GenerateSerialId();
};
