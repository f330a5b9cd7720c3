#pragma once
// Delayed callbacks on the framework's own clock, which advances only when the
// application calls Update once per frame (after AppTime::Update).
//
// Single delays fire in the order they were added, in the first update whose
// clock value reaches their time; a delay added by a callback during an update
// with no time left fires in the same update. Groups fire at most one delay
// each per update and are removed in the update in which they finish.
// Callbacks are called unprotected: what they throw reaches the caller of
// Update, and nothing pending is lost. Delays and groups are handed out as
// PoolRef handles: once one has fired, finished or been cancelled it is back in
// the pool and its handle reads as empty, so a stale handle cancels nothing.
// Main thread only.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "framework/app/Singleton.h"
#include "framework/delays/Delay.h"
#include "framework/delays/DelayGroup.h"
#include "framework/delays/DelayList.h"
#include "framework/pools/PoolSlots.h"

class DelayManager : public Singleton<DelayManager> {
 public:
  // Fires callback once the clock has advanced by delayTime seconds.
  PoolRef<Delay> AddDelay(float delayTime, std::function<void()> callback);
  // Cancels a pending delay; it returns to the pool. Fired delays and stale handles are ignored.
  void RemoveDelay(PoolRef<Delay> delay);
  // Starts a group whose first delay is (delayTime, name, callback).
  PoolRef<DelayGroup> AddDelayGroup(float delayTime, const std::string& name, std::function<void()> callback);
  // Cancels a running group; it returns to the pool with its delays. Stale handles are ignored.
  void RemoveGroup(PoolRef<DelayGroup> delayGroup);

  // The delay clock in seconds.
  static float GetTimeStartUp() { return mTimeStartup; }

  // Advances the clock by AppTime::deltaTime and fires what is due.
  void Update();
  // Frees every delay and group without firing anything and sets the clock to 0.
  void ForceClearAll();

  [[nodiscard]] std::size_t DelayCount() const { return delayList.Count(); }
  [[nodiscard]] std::size_t GroupCount() const { return delayGroups.size(); }

 private:
  void UpdateTime();
  void UpdateDelay();
  void UpdateGroup();
  void FireGroup(DelayGroup* group);

  static inline float mTimeStartup = 0;

  DelayList delayList;
  std::vector<DelayGroup*> delayGroups;
  bool updatingGroups_ = false;
  DelayGroup* firingGroup_ = nullptr;
  bool groupsCleared_ = false;
};
