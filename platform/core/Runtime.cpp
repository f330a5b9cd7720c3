/*
 * Owns the scene objects and services and drives the frame. Step advances the clock, then runs
 * hook stages, starts, updates, routines and due destroys in a fixed order. User code called on
 * the way may add or destroy things, so lists being walked are not shrunk: hooks are marked or set
 * aside, destroyed behaviours leave null entries, and Compact closes the gaps near the end of the
 * frame. Just one Runtime may exist at a time, reached through Current().
 */
#include "platform/core/Runtime.h"

#include <algorithm>

#include "platform/base/MainThread.h"
#include "platform/base/TimeSlack.h"
#include "platform/console/Console.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneRegistry.h"
#include "platform/core/Time.h"

namespace {

Runtime* current = nullptr;

}  // namespace

Runtime::Runtime(RuntimeOptions options)
    : options_(std::move(options)),
      routines_(std::make_unique<RoutineScheduler>()),
      scenes_(std::make_unique<SceneRegistry>()) {
  PLATFORM_ASSERT(!current, "only one Runtime may exist at a time");
  MainThread::Adopt();
  current = this;
  Time::Reset();
  // Runs after current is set, so a service's constructor can already use Runtime::Current().
  for (const auto& create : StandingServices()) create(*this);
}

std::vector<std::function<void(Runtime&)>>& Runtime::StandingServices() {
  // Local to the function, so a static initialiser elsewhere that registers a service finds the
  // list built.
  static std::vector<std::function<void(Runtime&)>> services;
  return services;
}

void Runtime::AddStandingService(std::function<void(Runtime&)> create) {
  StandingServices().push_back(std::move(create));
}

Runtime::~Runtime() {
  // By index: OnDestroy may still create objects, which are released unnotified.
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (GameObject* go = objects_[i].get(); go && !go->transform().parent() && !go->destroying_)
      NotifyDestroy(*go);
  // Routine frames go after the OnDestroy calls but before the objects are released, so the
  // destructors of their locals run while the scene objects still exist.
  routines_.reset();
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (GameObject* go = objects_[i].get(); go && !go->transform().parent()) ReleaseGameObject(*go);
  objects_.clear();
  // The bare pointers go before their owners, and current is cleared last so that service
  // destructors can still reach the runtime.
  serviceOrder_.clear();
  services_.clear();
  current = nullptr;
}

Runtime& Runtime::Current() {
  PLATFORM_ASSERT(current, "no Runtime exists");
  return *current;
}

bool Runtime::Exists() { return current != nullptr; }

// --- The frame -------------------------------------------------------------

void Runtime::Step(float dt) {
  BASTION_MAIN_THREAD_ONLY("Runtime::Step");
  inFrame_ = true;
  AdvanceClock(dt);
  RunStage(FrameStage::Clock, dt);
  RunStage(FrameStage::Input, dt);
  // Physics, routines and tweens get the game step; clock, input, end of frame and render get the
  // real one.
  RunStage(FrameStage::Physics, Time::deltaTime);
  // Starts come before updates, so a behaviour started here can have its first Update in the same
  // frame.
  RunStarts();
  RunUpdates(false);
  routines_->Resume();
  RunStage(FrameStage::Routines, Time::deltaTime);
  RunStage(FrameStage::Tweens, Time::deltaTime);
  RunUpdates(true);
  RunDueDestroys();
  RunStage(FrameStage::EndOfFrame, dt);
  Compact();
  RunStage(FrameStage::Render, dt);
  inFrame_ = false;
}

void Runtime::RunFor(float seconds) {
  // Taking off the slack keeps a sum that rounding left just short of the end from costing one
  // more frame.
  const double end = unscaledTime_ + seconds - kTimeSlack;
  while (unscaledTime_ < end) Step(options_.fixedStep);
}

void Runtime::RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step(options_.fixedStep);
}

void Runtime::AdvanceClock(float dt) {
  // With dt 0.02 and a timeScale of 0.5, game time moves by 0.01 and the other two clocks by 0.02.
  const double scaled = double(dt) * Time::timeScale;
  time_ += scaled;
  unscaledTime_ += dt;
  realtime_ += dt;
  ++frameCount_;
  Time::Advance(float(time_), float(scaled), float(unscaledTime_), dt, float(realtime_), frameCount_);
}

int Runtime::AddFrameHook(FrameStage stage, std::function<void(float dt)> hook, int order) {
  const int id = nextHookId_++;
  Hook entry{id, stage, order, std::move(hook)};
  // A hook added while a stage runs joins when the stage is over, so the list
  // never shifts under the loop (which would run a hook twice or skip one).
  if (runningHooks_) addedHooks_.push_back(std::move(entry));
  else InsertHook(std::move(entry));
  return id;
}

void Runtime::InsertHook(Hook entry) {
  // upper_bound lands behind equal entries, which keeps the order of addition: a hook of order 0
  // added to orders 0, 0, 5 becomes the third.
  auto at = std::upper_bound(hooks_.begin(), hooks_.end(), entry, [](const Hook& a, const Hook& b) {
    return a.stage != b.stage ? a.stage < b.stage : a.order < b.order;
  });
  hooks_.insert(at, std::move(entry));
}

void Runtime::RemoveFrameHook(int id) {
  // Only marked: the hook may be the one running right now.
  for (Hook& hook : hooks_)
    if (hook.id == id) hook.removed = true;
  // Hooks still waiting to join are not being looped over, so they can be erased at once.
  std::erase_if(addedHooks_, [id](const Hook& h) { return h.id == id; });
}

void Runtime::RunStage(FrameStage stage, float dt) {
  // A hook may lead to another RunStage. The outermost call alone erases and inserts, because an
  // inner one would shift the list under the outer loop.
  const bool outer = !runningHooks_;
  runningHooks_ = true;
  for (Hook& hook : hooks_)
    if (hook.stage == stage && !hook.removed) hook.fn(dt);
  if (!outer) return;
  runningHooks_ = false;
  std::erase_if(hooks_, [](const Hook& h) { return h.removed; });
  for (Hook& added : addedHooks_) InsertHook(std::move(added));
  addedHooks_.clear();
}

void Runtime::RunStarts() {
  std::vector<Ref<Behaviour>> due;
  // The queue is emptied first, so behaviours queued by a Start call wait for the next RunStarts.
  due.swap(pendingStart_);
  for (const Ref<Behaviour>& ref : due) {
    Behaviour* b = ref.Get();
    if (!b) continue;
    b->startQueued_ = false;
    if (b->started_ || !b->enabledCalled_) continue;  // re-queued when enabled again
    b->started_ = true;
    RefreshUpdateReady(*b);
    b->Start();
  }
}

void Runtime::RunUpdates(bool late) {
  // Behaviours added during this pass wait for the next frame.
  // By index: a call may add behaviours and so move the list.
  if (late) {
    const std::size_t count = lateUpdates_.size();
    for (std::size_t i = 0; i < count; ++i)
      if (Behaviour* b = lateUpdates_[i]; b && b->updateReady_) b->LateUpdate();
  } else {
    const std::size_t count = updates_.size();
    for (std::size_t i = 0; i < count; ++i)
      if (Behaviour* b = updates_[i]; b && b->updateReady_) b->Update();
  }
}

void Runtime::RunDueDestroys() {
  // A destroy hook may destroy more objects; those due now go in this frame too.
  for (int pass = 0; pass < 64 && !pendingDestroy_.empty(); ++pass) {
    std::vector<PendingDestroy> due;
    // Entries not yet due move to the front and stay; the due ones are taken out before the first
    // destroy, since a hook may add to pendingDestroy_.
    auto notDue = std::partition(pendingDestroy_.begin(), pendingDestroy_.end(),
                                 [this](const PendingDestroy& p) { return p.dueTime > time_ + kTimeSlack; });
    due.assign(std::make_move_iterator(notDue), std::make_move_iterator(pendingDestroy_.end()));
    pendingDestroy_.erase(notDue, pendingDestroy_.end());
    if (due.empty()) break;
    // An object listed twice, or already gone with its parent, reads as empty here and is passed
    // over.
    for (PendingDestroy& p : due)
      if (Object* object = p.object.Get()) DestroyImmediate(*object);
  }
}

void Runtime::Compact() {
  if (behavioursDirty_) {
    std::erase(updates_, nullptr);
    // Erasing moves later entries down, so their stored slots must follow: in A, null, B the slot
    // of B goes from 2 to 1.
    for (std::size_t i = 0; i < updates_.size(); ++i) updates_[i]->updateSlot_ = int(i);
    std::erase(lateUpdates_, nullptr);
    for (std::size_t i = 0; i < lateUpdates_.size(); ++i) lateUpdates_[i]->lateUpdateSlot_ = int(i);
    behavioursDirty_ = false;
  }
  if (objectsDirty_) {
    std::erase(objects_, nullptr);
    for (std::size_t i = 0; i < objects_.size(); ++i) objects_[i]->ownerSlot_ = int(i);
    objectsDirty_ = false;
  }
}

// --- Application events ----------------------------------------------------

void Runtime::ForEachLiveBehaviour(const std::function<void(Behaviour&)>& fn) {
  // Handles are gathered before the first call, because fn may create or destroy objects.
  // Behaviours created meanwhile are not called, and destroyed ones are skipped.
  std::vector<Ref<Behaviour>> live;
  for (GameObject* go : LiveObjects())
    for (const Ref<Behaviour>& b : BehavioursOf(*go))
      if (b->awoken_) live.push_back(b);
  for (const Ref<Behaviour>& ref : live)
    if (Behaviour* b = ref.Get()) fn(*b);
}

void Runtime::SetApplicationPause(bool paused) {
  ForEachLiveBehaviour([paused](Behaviour& b) { b.OnApplicationPause(paused); });
  for (RuntimeService* service : serviceOrder_) service->OnApplicationPause(paused);
}

void Runtime::Quit() {
  if (quitRequested_) return;
  // Set before the hooks run, so a hook that calls Quit again returns at once.
  quitRequested_ = true;
  ForEachLiveBehaviour([](Behaviour& b) { b.OnApplicationQuit(); });
  for (RuntimeService* service : serviceOrder_) service->OnApplicationQuit();
}
