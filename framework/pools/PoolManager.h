#pragma once
// Named pools of scene objects cloned from templates. Each pool lives on a
// child of the manager's scene object from AddPool until RemovePool.
// Main thread only.

#include <map>
#include <string>

#include "framework/app/SingletonMono.h"
#include "framework/pools/Pool.h"

namespace QV {

class PoolManager : public SingletonMono<PoolManager> {
 public:
  std::map<std::string, Ref<Pool>> assetPools;  // live pools only

  // Creates a pool of clones of assetObject (moved under the manager) with
  // max(minSize, 0) made in advance; nothing when the name is in use.
  void AddPool(GameObject& assetObject, const std::string& poolName, int maxSize, int minSize);
  // Destroys the pool's idle clones and its scene object; clones out in the
  // scene and the template stay.
  void RemovePool(const std::string& poolName);
  [[nodiscard]] bool ContainsPool(const std::string& poolName) const;

  // A clone from the named pool, or null when there is no such pool.
  GameObject* Spawn(const std::string& poolName);
  // instObj is null first, then the spawned clone; false when there is no such pool.
  bool TrySpawn(const std::string& poolName, GameObject*& instObj);
  // Gives a clone back to the pool it came from (looked up now), at once when
  // time is 0, else after time seconds of the delay clock, unless the clone
  // has been handed out again by then. An object that no pool made is
  // reported and left alone.
  void Unspawn(GameObject& obj, float time);

  void Init() {}
  void UnInit() {}

 private:
  [[nodiscard]] Pool* GetPool(const std::string& poolName) const;
};

}  // namespace QV
