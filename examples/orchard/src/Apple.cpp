/*
 * Lowers the apple each frame and, at catchHeight, counts it in OrchardControl as caught or missed
 * before returning it to its pool.
 */
#include "src/Apple.h"

#include "framework/app/ModuleBase.h"
#include "framework/pools/PoolManager.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "src/Basket.h"
#include "src/OrchardControl.h"

void Apple::Update() {
  Transform& t = transform();
  t.SetPosition(t.position() + Vector3{0, -fallSpeed * Time::deltaTime, 0});
  if (t.position().y > catchHeight) return;
  auto& score = ModuleBase::Get<OrchardControl>();
  // A null basket counts as a miss.
  if (basket && basket->Holds(t.position())) {
    ++score.caught;
  } else {
    ++score.missed;
  }
  QV::PoolManager::Instance().Unspawn(gameObject(), 0);
}

PLATFORM_COMPONENT(Apple, Behaviour, FIELD(fallSpeed), FIELD(catchHeight))
