/*
 * Runs a chain of callbacks: Start asks for the template, OnTemplate builds the pool and schedules
 * the first drop, and each drop schedules the next. The pool has to exist before Drop spawns from
 * it, so scheduling starts only once the template has arrived.
 */
#include "src/Orchard.h"

#include "framework/app/ModuleBase.h"
#include "framework/delays/DelayManager.h"
#include "framework/log/Log.h"
#include "framework/pools/PoolManager.h"
#include "framework/resources/AssetsInterface.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "src/Apple.h"
#include "src/Basket.h"
#include "src/OrchardControl.h"

namespace {
// Drop positions step through the row in a fixed pattern, so a round is the
// same every time.
constexpr int kRowSlots = 7;
// Shares no factor with kRowSlots, so every slot is used once per seven drops: 0, 3, 6, 2, 5, 1,
// 4.
constexpr int kSlotStride = 3;
}  // namespace

void Orchard::Start() {
  const Ref<Orchard> self(this);
  QV::AssetsInterface::Load<GameObject>(applePath, [self](GameObject* apple) {
    if (self) self->OnTemplate(apple);
  });
}

void Orchard::OnTemplate(GameObject* apple) {
  if (!apple) {
    QV::Log::Error("orchard: no apple template at {0}", applePath);
    return;
  }
  QV::PoolManager::Instance().AddPool(*apple, kPool, 16, 4);
  ScheduleDrop();
}

void Orchard::ScheduleDrop() {
  const Ref<Orchard> self(this);
  DelayManager::Instance().AddDelay(interval, [self] {
    // An orchard destroyed during the delay ends the chain here.
    if (!self) return;
    self->Drop();
    self->ScheduleDrop();
  });
}

void Orchard::Drop() {
  GameObject* clone = QV::PoolManager::Instance().Spawn(kPool);
  // Without a clone, neither drops_ nor the score advances.
  if (!clone) return;
  const int slot = (drops_++ * kSlotStride) % kRowSlots;
  // With rowHalfWidth 5, slot 0 gives -5, slot 3 gives 0 and slot 6 gives 5.
  const float x = -rowHalfWidth + 2 * rowHalfWidth * float(slot) / float(kRowSlots - 1);
  clone->transform().SetPosition({x, treeHeight, 0});
  clone->GetComponent<Apple>()->basket = basket;
  ++ModuleBase::Get<OrchardControl>().spawned;
}

PLATFORM_COMPONENT(Orchard, Behaviour, FIELD(applePath), FIELD(interval), FIELD(treeHeight), FIELD(rowHalfWidth),
                   FIELD(basket))
