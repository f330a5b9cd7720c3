/*
 * Runs coroutines in steps. An awaited value becomes a Wait in the promise, and once a frame the
 * scheduler tests the Wait of the innermost routine in each chain and resumes it when that is
 * over. Parent and child frames are linked both ways: down through a Wait of kind Child, up
 * through parent. The scheduler owns the frames of started routines, and a null handle marks a
 * routine as finished until Reap drops its entry.
 */
#include "platform/core/Routine.h"

#include <algorithm>
#include <string>

#include "platform/base/TimeSlack.h"
#include "platform/console/Console.h"
#include "platform/core/Runtime.h"

namespace {

void DestroyChain(Routine::Handle top) {
  // A parent's frame holds its child as a bare handle, so destroying the parent would not free the
  // child. The chain is collected from the top first and destroyed innermost first, while the
  // frames above are still there.
  std::vector<Routine::Handle> chain;
  for (Routine::Handle h = top; h;) {
    chain.push_back(h);
    const Routine::Wait& wait = h.promise().wait;
    h = (!h.done() && wait.kind == Routine::Wait::Kind::Child) ? wait.child : Routine::Handle{};
  }
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
}

}  // namespace

// --- Routine and its promise -------------------------------------------------

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::promise_type::unhandled_exception() {
  // The coroutine still goes on to its final suspend point, so done() is true as well; this flag
  // is what tells a failure from a normal end.
  failed = true;
  try {
    throw;
  } catch (const std::exception& e) {
    Console::Error(std::string("a routine stopped with an exception: ") + e.what());
  } catch (...) {
    Console::Error("a routine stopped with an unknown exception");
  }
}

std::suspend_always Routine::promise_type::Suspend(Wait::Kind kind, double until, std::function<bool()> ready) {
  // The frame number is kept so that WaitIsOver can hold the routine until a later frame.
  wait = Wait{kind, until, Runtime::Current().frameCount(), std::move(ready), {}};
  return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitForSeconds w) {
  // The deadline is absolute: 0.5 seconds awaited at game time 10 ends at 10.5.
  return Suspend(Wait::Kind::GameTime, Runtime::Current().gameTime() + w.seconds);
}

std::suspend_always Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
  return Suspend(Wait::Kind::RealTime, Runtime::Current().realtime() + w.seconds);
}

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
  return Suspend(Wait::Kind::NextFrame, 0);
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
  return Suspend(Wait::Kind::Predicate, 0, std::move(w.predicate));
}

Routine::promise_type::ChildAwaiter Routine::promise_type::await_transform(Routine&& child) {
  // The awaiter takes the frame over from the Routine, whose destructor would otherwise destroy
  // it.
  return ChildAwaiter{child.Release()};
}

bool Routine::promise_type::ChildAwaiter::await_suspend(Handle parent) {
  // The child runs at once up to its first wait, like a started routine.
  child.promise().parent = parent;
  parent.promise().wait = Wait{Wait::Kind::Child, 0, Runtime::Current().frameCount(), {}, child};
  child.resume();
  if (!child.done()) return true;
  // The promise lives inside the child's frame, so the flag is read before destroy().
  const bool failed = child.promise().failed;
  child.destroy();
  parent.promise().wait = Wait{};
  if (failed) parent.promise().failed = true;
  return failed;  // a failed child leaves its parent suspended, to be stopped
}

// --- The scheduler -------------------------------------------------------------

RoutineScheduler::~RoutineScheduler() {
  for (auto& c : routines_)
    if (c->handle_) Finish(*c);
}

Ref<Coroutine> RoutineScheduler::Start(Routine routine, Object& host) {
  auto coroutine = std::make_unique<Coroutine>();
  coroutine->handle_ = routine.Release();
  coroutine->host_ = Ref<Object>(host);
  Coroutine& c = *coroutine;
  routines_.push_back(std::move(coroutine));
  // A routine may start another while it runs, so the outer one is put back afterwards.
  Coroutine* outer = std::exchange(running_, &c);
  c.handle_.resume();
  running_ = outer;
  // A failed child leaves its parent suspended but not done, hence the separate test of failed.
  // The entry stays listed until the next Reap, so the returned Ref can still report finished().
  if (c.handle_.done() || c.handle_.promise().failed || c.stopped_) Finish(c);
  return Ref<Coroutine>(c);
}

void RoutineScheduler::Stop(const Ref<Coroutine>& routine) {
  Coroutine* c = routine.Get();
  if (!c || !c->handle_) return;
  c->stopped_ = true;
  if (c != running_) Finish(*c);  // the running one is finished when it next suspends
}

void RoutineScheduler::StopAll(const Object& host) {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    Coroutine& c = *routines_[i];
    if (c.handle_ && c.host_.Get() == &host) Stop(Ref<Coroutine>(c));
  }
}

void RoutineScheduler::Resume() {
  resuming_ = true;
  const std::size_t count = routines_.size();  // routines started now wait a frame
  for (std::size_t i = 0; i < count; ++i) {
    // The entries are held by pointer, so c stays valid when a resumed routine starts another and
    // the list grows.
    Coroutine& c = *routines_[i];
    if (!c.handle_) continue;
    if (!c.host_) {
      Finish(c);
      continue;
    }
    // Exceptions from a routine's body end in its promise; what arrives here comes from the wait
    // test, such as a throwing predicate.
    try {
      if (!Advance(c) || c.stopped_) Finish(c);
    } catch (const std::exception& e) {
      Console::Error(std::string("a routine's wait failed: ") + e.what());
      Finish(c);
    }
  }
  resuming_ = false;
  // Erasing waits until the loop is over, because it would shift the entries under the index.
  Reap();
}

std::size_t RoutineScheduler::activeCount() const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(),
                                                [](const auto& c) { return bool(c->handle_); }));
}

Routine::Handle RoutineScheduler::Leaf(Routine::Handle top) {
  Routine::Handle h = top;
  while (!h.done() && h.promise().wait.kind == Routine::Wait::Kind::Child && h.promise().wait.child)
    h = h.promise().wait.child;
  return h;
}

bool RoutineScheduler::WaitIsOver(const Routine::Wait& wait) {
  const Runtime& runtime = Runtime::Current();
  const bool laterFrame = runtime.frameCount() > wait.frame;
  switch (wait.kind) {
    case Routine::Wait::Kind::None: return true;
    case Routine::Wait::Kind::NextFrame: return laterFrame;
    // Even a wait of 0 seconds set in frame 10 ends in frame 11 at the earliest. The slack lets a
    // clock that rounding left just short of the deadline count as there.
    case Routine::Wait::Kind::GameTime: return laterFrame && runtime.gameTime() + kTimeSlack >= wait.until;
    case Routine::Wait::Kind::RealTime: return laterFrame && runtime.realtime() + kTimeSlack >= wait.until;
    case Routine::Wait::Kind::Predicate: return laterFrame && wait.ready();
    case Routine::Wait::Kind::Child: return false;
  }
  return false;
}

bool RoutineScheduler::Advance(Coroutine& c) {
  Routine::Handle leaf = Leaf(c.handle_);
  if (leaf.promise().failed) return false;
  if (!WaitIsOver(leaf.promise().wait)) return true;
  Coroutine* outer = std::exchange(running_, &c);
  // Cleared before resuming, since the routine writes its next Wait when it suspends again.
  leaf.promise().wait = Routine::Wait{};
  leaf.resume();
  // A finished child hands control back to its parent in the same frame.
  while (leaf.done() && !c.stopped_) {
    Routine::Handle parent = leaf.promise().parent;
    const bool failed = leaf.promise().failed;
    // A failed child is not destroyed here; it stays linked to its parent, and DestroyChain frees
    // it with the rest.
    if (!parent || failed) break;
    leaf.destroy();
    parent.promise().wait = Routine::Wait{};
    leaf = parent;
    leaf.resume();
  }
  running_ = outer;
  return !(leaf.done() || leaf.promise().failed);
}

void RoutineScheduler::Finish(Coroutine& c) {
  if (c.handle_) DestroyChain(c.handle_);
  c.handle_ = {};
}

void RoutineScheduler::Reap() {
  std::erase_if(routines_, [](const auto& c) { return !c->handle_; });
}
