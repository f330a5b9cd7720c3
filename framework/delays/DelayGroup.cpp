#include "framework/delays/DelayGroup.h"

#include "framework/delays/DelayManager.h"
#include "framework/pools/ObjectPool.h"
#include "framework/util/KeyErrors.h"

DelayGroup::~DelayGroup() {
  for (Delay* delay : delayList) delete delay;
}

Delay* DelayGroup::Current() const {
  return index >= 0 && static_cast<std::size_t>(index) < delayList.size() ? delayList[static_cast<std::size_t>(index)]
                                                                           : nullptr;
}

DelayGroup* DelayGroup::AddDelay(float delayTime, const std::string& name, std::function<void()> callback) {
  if (delayDic.contains(name)) throw DuplicateKeyError("a delay named \"" + name + "\" is already in the group");
  Delay* delay = ObjectPool::New<Delay>();
  delay->tiggerTime = delayTime + (delayList.empty() ? DelayManager::GetTimeStartUp() : delayList.back()->tiggerTime);
  delay->callback = std::move(callback);
  delay->isDead = false;
  delay->name = name;
  delayList.push_back(delay);
  delayDic.emplace(name, delay);
  // Only an empty group starts at its first delay; a running chain keeps its
  // place, so a delay added after earlier ones fired still fires in turn.
  if (index < 0) index = 0;
  return this;
}

void DelayGroup::Next() {
  if (index + 1 < static_cast<std::int32_t>(delayList.size())) {
    ++index;
  } else {
    isDead = true;
  }
}

void DelayGroup::OnDelete() {
  for (Delay* delay : delayList) ObjectPool::Delete(delay);
  delayDic.clear();
  delayList.clear();
}
