/*
 * Maps names to pools and routes hand-outs and returns to them. AddPool builds a child object with
 * a Pool and records it; Spawn finds that pool by name, while Unspawn reads the name from the
 * clone's PoolID, so the caller needn't know it. Delayed returns wait in DelayManager and are
 * checked again when they fire.
 */
#include "framework/pools/PoolManager.h"

#include "framework/delays/DelayManager.h"
#include "framework/log/Log.h"
#include "framework/pools/PoolID.h"
#include "platform/base/MainThread.h"
#include "platform/core/ClassRegistry.h"

namespace QV {

void PoolManager::AddPool(GameObject& assetObject, const std::string& poolName, int maxSize, int minSize) {
  BASTION_MAIN_THREAD_ONLY("PoolManager::AddPool");
  // An entry whose pool was destroyed elsewhere reads as null and counts as absent, so its name
  // can be used again.
  if (ContainsPool(poolName)) return;
  GameObject& host = GameObject::Create(poolName);
  Transform& poolTransform = host.transform();
  poolTransform.SetParent(&transform(), false);
  poolTransform.SetLocalPosition(Vector3::zero);
  poolTransform.SetLocalRotation(Quaternion::identity);
  poolTransform.SetLocalScale(Vector3::one);
  Pool& pool = host.AddComponent<Pool>();
  assetPools[poolName] = &pool;
  // Comes before Init, so that the clones made in advance are created under an inactive parent.
  host.SetActive(false);
  if (!assetObject.isTemplate()) assetObject.transform().SetParent(&transform(), true);
  pool.Init(assetObject, maxSize, minSize);
}

void PoolManager::RemovePool(const std::string& poolName) {
  Pool* pool = GetPool(poolName);
  // Erased even when the pool itself is gone, which clears a stale entry.
  assetPools.erase(poolName);
  if (pool == nullptr) return;
  pool->UnInit();
  Object::Destroy(&pool->gameObject());
}

bool PoolManager::ContainsPool(const std::string& poolName) const { return GetPool(poolName) != nullptr; }

Pool* PoolManager::GetPool(const std::string& poolName) const {
  const auto it = assetPools.find(poolName);
  return it == assetPools.end() ? nullptr : it->second.Get();
}

GameObject* PoolManager::Spawn(const std::string& poolName) {
  BASTION_MAIN_THREAD_ONLY("PoolManager::Spawn");
  Pool* pool = GetPool(poolName);
  return pool == nullptr ? nullptr : pool->Spawn();
}

bool PoolManager::TrySpawn(const std::string& poolName, GameObject*& instObj) {
  instObj = nullptr;
  Pool* pool = GetPool(poolName);
  if (pool == nullptr) return false;
  instObj = pool->Spawn();
  // True tells only that the pool exists; instObj is still null when the pool has neither an idle
  // clone nor a template.
  return true;
}

void PoolManager::Unspawn(GameObject& obj, float time) {
  BASTION_MAIN_THREAD_ONLY("PoolManager::Unspawn");
  const PoolID* id = obj.GetComponent<PoolID>();
  if (id == nullptr) {
    Log::Error("object not made by a pool:" + obj.name());
    return;
  }
  Pool* pool = GetPool(id->poolName);
  if (time == 0) {
    if (pool != nullptr) pool->Unspawn(obj);
    return;
  }
  // Captures Refs, not pointers, because the pool or the clone may be destroyed during the wait. A
  // pool added later under the same name is not used.
  DelayManager::Instance().AddDelay(time, [pool = Ref<Pool>(pool), object = Ref<GameObject>(&obj),
                                           generation = id->spawnGeneration] {
    // A clone handed out again since belongs to its new user.
    const PoolID* current = object ? object->GetComponent<PoolID>() : nullptr;
    if (pool && current && current->spawnGeneration == generation) pool->Unspawn(*object);
  });
}

}  // namespace QV

PLATFORM_CLASS(QV::PoolManager, "QV.PoolManager", Behaviour)
