/*
 * Gives a component its own list of delays: AddDelay stamps each one with an absolute due time on
 * the shared delay clock, and UpdateDelay passes that clock's current value to the list.
 */
#include "framework/delays/DelayObject.h"

#include "framework/delays/DelayManager.h"
#include "framework/pools/ObjectPool.h"
#include "platform/core/ClassRegistry.h"

namespace QV::Logic {

PoolRef<Delay> DelayObject::AddDelay(float time, std::function<void()> action) {
  Delay* delay = ObjectPool::New<Delay>();
  delay->callback = std::move(action);
  delay->tiggerTime = DelayManager::GetTimeStartUp() + time;
  delay->isDead = false;
  mDelays.Add(delay);
  return PoolRef<Delay>(delay);
}

void DelayObject::UpdateDelay() { mDelays.Update(DelayManager::GetTimeStartUp()); }

}  // namespace QV::Logic

PLATFORM_CLASS(QV::Logic::DelayObject, "QV.Logic.DelayObject", Behaviour)
