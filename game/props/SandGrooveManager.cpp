/*
 * Hands out grooves in rotation and counts down the room left. Init must run once before the first
 * AddSandBag; a second call would append the same grooves again.
 */
#include "game/props/SandGrooveManager.h"

#include "game/props/SandGroove.h"
#include "game/units/Player.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"

PLATFORM_COMPONENT(SandGrooveManager, Behaviour, FIELD(mSandBaglayerCount), FIELD(mSandGrooves), FIELD(mPlayer),
                   FIELD(mCanContainSandBagCount))

void SandGrooveManager::Init() {
  for (SandGroove* groove : gameObject().GetComponentsInChildren<SandGroove>()) mSandGrooves.emplace_back(groove);
  GameObject* race = GameObject::Find("Race_01");
  // Without "Race_01" mPlayer stays null; dealing bags does not depend on it.
  mPlayer = race ? race->GetComponent<Player>() : nullptr;
  // Three grooves with 4 layers give room for 12 bags.
  mCanContainSandBagCount = static_cast<int>(mSandGrooves.size()) * mSandBaglayerCount;
}

// A groove destroyed since Init leaves the round.
std::pair<bool, SandGroove*> SandGrooveManager::AddSandBag(SandBag& sandBag) {
  std::erase_if(mSandGrooves, [](const Ref<SandGroove>& groove) { return !groove; });
  if (mCanContainSandBagCount <= 0 || mSandGrooves.empty()) return {false, nullptr};
  // A copy, not a reference, since the erase below would invalidate a reference to the front
  // entry.
  Ref<SandGroove> groove = mSandGrooves.front();
  groove->AddSandBag(sandBag);
  mSandGrooves.erase(mSandGrooves.begin());
  mSandGrooves.push_back(groove);
  --mCanContainSandBagCount;
  return {true, groove.Get()};
}
