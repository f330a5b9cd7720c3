/*
 * Throws pooled bags at a steady pace: Update counts down, Throw takes a bag from the pool, has
 * the manager assign a groove and starts the flight. Start must have run the manager's Init, or
 * there is no capacity from the grooves.
 */
#include "game/props/SandBagDemo.h"

#include "framework/app/ModuleBase.h"
#include "game/props/EffectControl.h"
#include "game/props/SandBag.h"
#include "game/props/SandGroove.h"
#include "game/props/SandGrooveManager.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

PLATFORM_COMPONENT(SandBagDemo, Behaviour, FIELD(mManager), FIELD(mThrowFrom), FIELD(mInterval))

namespace {

EffectControl* Effects() {
  const auto& modules = ModuleBase::ModuleMap();
  // Modules are looked up by type; the result is null while no EffectControl is registered.
  const auto found = modules.find(typeid(EffectControl));
  return found == modules.end() ? nullptr : static_cast<EffectControl*>(found->second);
}

}  // namespace

void SandBagDemo::Start() {
  if (mManager) mManager->Init();
}

void SandBagDemo::Update() {
  if (mDone || !mManager) return;
  mWait -= Time::deltaTime;
  if (mWait > 0) return;
  // Adding the interval keeps the overshoot: a wait of -0.05 becomes 0.20 with an interval of
  // 0.25, so the average pace holds. After a long frame, bags follow one per frame until it has
  // caught up.
  mWait += mInterval;
  Throw();
}

void SandBagDemo::Throw() {
  EffectControl* effects = Effects();
  const Transform& from = mThrowFrom ? mThrowFrom->transform() : transform();
  GameObject* spawned = effects ? effects->SpawnSandBag(from.position(), from.rotation()) : nullptr;
  SandBag* bag = spawned ? spawned->GetComponent<SandBag>() : nullptr;
  if (!bag) {
    mDone = true;  // nothing to throw without the pool
    return;
  }
  const auto [accepted, groove] = mManager->AddSandBag(*bag);
  if (!accepted) {
    // The refused bag goes back to the pool at once, as no groove will hold it.
    effects->UnSpawnGo(spawned, 0);
    mDone = true;
    return;
  }
  // The pile's top, with this bag counted, is where it lands.
  const float height = groove->GetSandBagPos().y - groove->transform().position().y;
  // The height is relative to the groove because the flight adds it to the target's current
  // position; the first bag gets 0.12.
  bag->StartMove(groove->gameObject(), height);
  ++mThrown;
}
