/*
 * Recycles clones of a template through a first-in first-out queue of idle ones. Init stores the
 * template and fills the queue; Spawn pops the front or clones afresh, and Unspawn appends to the
 * back or destroys. The parent changes along with this, the pool's object for idle clones and none
 * for spawned ones.
 */
#include "framework/pools/Pool.h"

#include <algorithm>
#include <string>

#include "framework/log/Log.h"
#include "framework/pools/PoolID.h"
#include "platform/core/Assert.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Instantiate.h"

namespace QV {

namespace {

void ResetLocalPose(Transform& transform) {
  transform.SetLocalPosition(Vector3::zero);
  transform.SetLocalRotation(Quaternion::identity);
  transform.SetLocalScale(Vector3::one);
}

}  // namespace

void Pool::Init(GameObject& asset, int max, int min) {
  maxSize = max;
  minSize = min;
  // Must be set before PrepareObjects, since NewClone copies from it.
  assetObject = &asset;
  PrepareObjects(minSize < 0 ? 0 : minSize);
}

void Pool::UnInit() {
  for (const Ref<GameObject>& clone : instAssets) {
    if (clone) Object::Destroy(clone.Get());
  }
  instAssets.clear();
  assetObject.Reset();
}

void Pool::PrepareObjects(int size) {
  while (static_cast<int>(instAssets.size()) < size) instAssets.emplace_back(&NewClone());
}

GameObject& Pool::NewClone() {
  GameObject& clone = Instantiate(*assetObject, &transform());
  // Only new clones pass here; the pose of a recycled one is not reset.
  ResetLocalPose(clone.transform());
  clone.SetName(assetObject->name());
  // Sets the clone's own flag only; it stays inactive under the inactive pool object until Spawn
  // detaches it.
  clone.SetActive(true);
  PoolID* id = clone.GetComponent<PoolID>();
  if (id == nullptr) id = &clone.AddComponent<PoolID>();
  // PoolManager::Unspawn finds the way back to this pool by this name.
  id->poolName = gameObject().name();
  return clone;
}

GameObject* Pool::Spawn() {
  GameObject* clone = nullptr;
  // Idle clones destroyed from outside read as empty and are passed over.
  while (clone == nullptr && !instAssets.empty()) {
    clone = instAssets.front().Get();
    instAssets.pop_front();
  }
  if (clone == nullptr) {
    if (!assetObject) return nullptr;
    clone = &NewClone();
  }
  clone->transform().SetParent(nullptr, true);
  // Outdates delayed returns from an earlier hand-out: one scheduled at generation 3 now finds 4.
  if (PoolID* id = clone->GetComponent<PoolID>()) ++id->spawnGeneration;
  return clone;
}

void Pool::Unspawn(GameObject& obj) {
  if (std::any_of(instAssets.begin(), instAssets.end(), [&obj](const Ref<GameObject>& idle) { return idle == &obj; })) {
    // Queuing it again would hand one clone to the next two callers of Spawn.
    const std::string message = "pool " + gameObject().name() + ": clone " + obj.name() + " (id " +
                                std::to_string(obj.GetInstanceID()) + ") was given back while idle";
#ifdef NDEBUG
    Log::Error(message);
    return;
#else
    AssertFailed(message, __FILE__, __LINE__);
#endif
  }
  obj.transform().SetParent(&transform(), true);
  // The size is tested before adding: with maxSize 2, returns that find 0, 1 or 2 idle clones are
  // kept, making 3, and the next is destroyed.
  if (static_cast<int>(instAssets.size()) > maxSize) {
    Object::Destroy(&obj);
  } else {
    instAssets.emplace_back(&obj);
  }
}

}  // namespace QV

PLATFORM_CLASS(QV::Pool, "QV.Pool", Behaviour, FIELD(maxSize), FIELD(minSize), FIELD(assetObject))
