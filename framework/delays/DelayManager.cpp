#include "framework/delays/DelayManager.h"

#include <algorithm>

#include "framework/log/AppTime.h"
#include "framework/pools/ObjectPool.h"
#include "platform/base/MainThread.h"

PoolRef<Delay> DelayManager::AddDelay(float delayTime, std::function<void()> callback) {
  BASTION_MAIN_THREAD_ONLY("DelayManager::AddDelay");
  Delay* delay = ObjectPool::New<Delay>();
  delay->callback = std::move(callback);
  delay->tiggerTime = mTimeStartup + delayTime;
  delay->isDead = false;
  delayList.Add(delay);
  return PoolRef<Delay>(delay);
}

void DelayManager::RemoveDelay(PoolRef<Delay> delay) {
  BASTION_MAIN_THREAD_ONLY("DelayManager::RemoveDelay");
  if (Delay* pending = delay.Get()) delayList.Remove(pending);
}

PoolRef<DelayGroup> DelayManager::AddDelayGroup(float delayTime, const std::string& name,
                                                std::function<void()> callback) {
  BASTION_MAIN_THREAD_ONLY("DelayManager::AddDelayGroup");
  DelayGroup* group = ObjectPool::New<DelayGroup>();
  group->AddDelay(delayTime, name, std::move(callback));
  delayGroups.push_back(group);
  return PoolRef<DelayGroup>(group);
}

void DelayManager::RemoveGroup(PoolRef<DelayGroup> handle) {
  DelayGroup* delayGroup = handle.Get();
  if (delayGroup == nullptr || delayGroup->isDead) return;
  const auto it = std::find(delayGroups.begin(), delayGroups.end(), delayGroup);
  if (it == delayGroups.end()) return;
  delayGroup->isDead = true;
  // During the group walk the final sweep removes it, so the walk keeps its place.
  if (updatingGroups_) return;
  delayGroups.erase(it);
  ObjectPool::Delete(delayGroup);
}

void DelayManager::Update() {
  BASTION_MAIN_THREAD_ONLY("DelayManager::Update");
  UpdateTime();
  UpdateDelay();
  UpdateGroup();
}

void DelayManager::UpdateTime() { mTimeStartup += AppTime::deltaTime; }

void DelayManager::UpdateDelay() { delayList.Update(mTimeStartup); }

void DelayManager::FireGroup(DelayGroup* group) {
  Delay* current = group->Current();
  if (group->isDead || current == nullptr || current->isDead || mTimeStartup < current->tiggerTime) return;
  current->isDead = true;
  // Next runs also when the callback throws, so the group does not stall.
  struct Advance {
    DelayGroup* group;
    ~Advance() { group->Next(); }
  } advance{group};
  if (current->callback) current->callback();
}

void DelayManager::UpdateGroup() {
  const std::size_t count = delayGroups.size();
  updatingGroups_ = true;
  groupsCleared_ = false;
  struct WalkEnd {
    bool& updating;
    ~WalkEnd() { updating = false; }
  } walkEnd{updatingGroups_};
  for (std::size_t i = 0; i < count && i < delayGroups.size() && !groupsCleared_; ++i) {
    // The walk holds the group while its callback runs; a clear by the callback
    // leaves it to the walk, which frees it afterwards (also when it throws).
    struct Firing {
      DelayManager& manager;
      DelayGroup* group;
      ~Firing() {
        manager.firingGroup_ = nullptr;
        if (manager.groupsCleared_) delete group;
      }
    } firing{*this, delayGroups[i]};
    firingGroup_ = firing.group;
    FireGroup(firing.group);
  }
  for (std::size_t i = delayGroups.size(); i-- > 0;) {
    if (!delayGroups[i]->isDead) continue;
    ObjectPool::Delete(delayGroups[i]);
    delayGroups.erase(delayGroups.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

void DelayManager::ForceClearAll() {
  delayList.Clear();
  for (DelayGroup* group : delayGroups) {
    // A group whose callback is running is freed by the walk when it returns.
    if (!updatingGroups_ || group != firingGroup_) delete group;
  }
  delayGroups.clear();
  if (updatingGroups_) groupsCleared_ = true;
  mTimeStartup = 0;
}
