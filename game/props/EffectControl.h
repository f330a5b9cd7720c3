#pragma once
// EffectControl: a module that keeps pools of sand bags and followers ready
// from application start. OnAppInit creates the lasting scene object
// "effectRoot" with a pool manager, and pools of clones of the built-in
// templates "Prefabs/Sand/SandBag" ("SANDBAG") and "Actor/Prefab/Follower"
// ("FOLLOWER"), 30 made in advance and at most 50 kept idle each. A template
// that is missing is reported and leaves its pool out.

#include "framework/app/Control.h"
#include "platform/core/Ref.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class GameObject;
namespace QV {
class PoolManager;
}

class EffectControl : public Control {
 public:
  static constexpr const char* SAND_BAG = "SANDBAG";
  static constexpr const char* FOLLOWER = "FOLLOWER";

  Ref<GameObject> mEffectRoot;
  Ref<QV::PoolManager> mPoolManager;

  void OnAppInit() override;

  // A bag or follower from its pool placed at pos, or nullptr without the pool.
  GameObject* SpawnSandBag(const Vector3& pos, const Quaternion& rotation);
  GameObject* SpawnFollower(const Vector3& pos, const Quaternion& rotation);
  // Gives a spawned object back to its pool after time seconds (at once for 0); nothing for null.
  void UnSpawnGo(GameObject* sandBag, float time);

 private:
  void AddPool(const char* resourcePath, const char* poolName);
  GameObject* Spawn(const char* poolName, const Vector3& pos, const Quaternion& rotation);
};
