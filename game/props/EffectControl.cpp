/*
 * Creates two object pools at application start, then hands out their objects and takes them back.
 * OnAppInit must run first, because it makes the pool manager that the other methods rely on;
 * before that, spawning gives nullptr and returning an object does nothing.
 */
#include "game/props/EffectControl.h"

#include <string>

#include "framework/pools/PoolManager.h"
#include "platform/console/Console.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"

PLATFORM_CLASS(EffectControl, "EffectControl", Control)

namespace {

constexpr int kMaxIdle = 50;
constexpr int kMadeInAdvance = 30;

}  // namespace

void EffectControl::OnAppInit() {
  GameObject& root = GameObject::Create("effectRoot");
  // The pool manager is a component of this root, so it outlasts a scene change only together with
  // it.
  Object::DontDestroyOnLoad(&root);
  mEffectRoot = &root;
  mPoolManager = &root.AddComponent<QV::PoolManager>();
  AddPool("Prefabs/Sand/SandBag", SAND_BAG);
  AddPool("Actor/Prefab/Follower", FOLLOWER);
}

void EffectControl::AddPool(const char* resourcePath, const char* poolName) {
  const GameObject* asset = Resources::Load<GameObject>(resourcePath);
  if (!asset) {
    Console::Error(std::string("EffectControl: no template at ") + resourcePath + "; the pool " + poolName +
                   " is not made");
    return;
  }
  // The pool receives a clone, so the loaded asset itself stays untouched; the clone is inactive
  // so that the template does not act in the scene.
  GameObject& clone = Instantiate(*asset);
  clone.SetActive(false);
  mPoolManager->AddPool(clone, poolName, kMaxIdle, kMadeInAdvance);
}

GameObject* EffectControl::Spawn(const char* poolName, const Vector3& pos, const Quaternion& rotation) {
  if (!mPoolManager) return nullptr;
  GameObject* spawned = mPoolManager->Spawn(poolName);
  // A null from the pool is passed on to the caller, who must check for it.
  if (spawned) spawned->transform().SetPositionAndRotation(pos, rotation);
  return spawned;
}

GameObject* EffectControl::SpawnSandBag(const Vector3& pos, const Quaternion& rotation) {
  return Spawn(SAND_BAG, pos, rotation);
}

GameObject* EffectControl::SpawnFollower(const Vector3& pos, const Quaternion& rotation) {
  return Spawn(FOLLOWER, pos, rotation);
}

void EffectControl::UnSpawnGo(GameObject* sandBag, float time) {
  if (sandBag && mPoolManager) mPoolManager->Unspawn(*sandBag, time);
}
