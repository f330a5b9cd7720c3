/*
 * Keeps placed effect objects in a map by id until they expire or are removed. The map owns the
 * items, so erasing an entry is what gives the item back, through ReturnToPool. InitSfxItem adds
 * entries, and Update erases the expired ones after its loop.
 */
#include "framework/audio/SfxManager.h"

#include "framework/pools/ObjectPool.h"
#include "framework/pools/PoolManager.h"
#include "framework/resources/ResourceManager.h"
#include "platform/base/Assert.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Time.h"

PLATFORM_COMPONENT(SfxManager, Behaviour)

void SfxManager::ReturnToPool::operator()(SfxItem* item) const { ObjectPool::Delete(item); }

void SfxManager::Init() {
  m_Items = std::make_unique<std::map<std::int32_t, ItemPtr>>();
  m_Remove = std::make_unique<std::queue<std::int32_t>>();
}

// Hands out the current value, then counts down; being static, the sequence goes on after another
// Init.
std::int32_t SfxManager::GenerateSerialId() { return m_SerialId--; }

SfxItem* SfxManager::PlaySfxFromPool(const std::string& path, const Vector3& position, const Quaternion& rotation,
                                     float destoryTime, Transform* parent) {
  GameObject* obj = QV::PoolManager::Instance().Spawn(path);
  if (!obj) return nullptr;
  return InitSfxItem(*obj, position, rotation, destoryTime, true, parent);
}

SfxItem* SfxManager::InitSfxItem(GameObject& obj, const Vector3& position, const Quaternion& rotation,
                                 float destoryTime, bool isFromPool, Transform* parent) {
  PLATFORM_ASSERT(m_Items, "SfxManager::Init must run before InitSfxItem");
  const std::int32_t id = GenerateSerialId();
  ItemPtr owned(ObjectPool::New<SfxItem>());
  SfxItem* item = owned.get();
  // Placed at time 10 with 2.5 seconds to live, the item expires at 12.5.
  item->time = Time::time + destoryTime;
  item->id = id;
  item->obj = &obj;
  item->isFromPool = isFromPool;
  (*m_Items)[id] = std::move(owned);
  obj.SetActive(true);
  obj.transform().SetPositionAndRotation(position, rotation);
  // The world pose is set first and kept by the true argument, so the parent's own transform does
  // not shift the object.
  obj.transform().SetParent(parent, true);
  return item;
}

bool SfxManager::RemoveSfx(std::int32_t id) {
  PLATFORM_ASSERT(m_Items, "SfxManager::Init must run before RemoveSfx");
  // An unknown id erases nothing.
  m_Items->erase(id);
  return false;
}

void SfxManager::GetSfx(const std::string& path, std::function<void(GameObject*)> callback) {
  QV::ResourceManager::Instance().Load<GameObject>(path, std::move(callback));
}

void SfxManager::Update() {
  if (!m_Items) return;
  for (const auto& [id, item] : *m_Items) {
    // Ids are only queued here, since erasing the current entry would break the loop over the map.
    // An expired item gets no OnUpdate in this step.
    if (Time::time >= item->time) m_Remove->push(id);
    else item->OnUpdate(Time::deltaTime, Time::unscaledDeltaTime);
  }
  while (!m_Remove->empty()) {
    const std::int32_t id = m_Remove->front();
    m_Remove->pop();
    m_Items->erase(id);
  }
}

// Items still out go back to the pool, their objects with them.
void SfxManager::OnDestroy() {
  if (m_Items) m_Items->clear();
}
