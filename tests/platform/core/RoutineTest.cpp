/*
 * Runs coroutines on a Behaviour and checks in which frame each wait ends. StartRoutine runs the
 * body at once up to its first co_await, and later frames resume it when the wait is over. The
 * routines report through references to locals of the test, such as a log of frame numbers. Other
 * tests cover nesting, stopping and exceptions, where the returned Ref<Coroutine> turns false once
 * the routine is gone.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "tests/support/TestRuntime.h"

namespace {

struct Host : Behaviour {};

class RoutineTest : public RuntimeTest {
 protected:
  // Base classes are constructed before members, so the RuntimeTest part is complete when this
  // initialiser creates the object.
  Host& host = GameObject::Create("Host").AddComponent<Host>();
};

// The coroutine keeps a reference, not a copy, so the vector must outlive the routine.
Routine WaitFiveTimes(std::vector<int>& frames) {
  for (int i = 0; i < 5; ++i) {
    co_await WaitForSeconds{0.1f};
    frames.push_back(Time::frameCount);
  }
}

// At 60 frames a second, 0.1 s takes six frames: started in frame 1, the waits end in 7, 13, 19,
// 25 and 31. Rounding in the summed time must not push a wait into a seventh frame.
TEST_F(RoutineTest, GameTimeWaitResumesOnTheRightFrames) {
  runtime->Step();  // frame 1
  std::vector<int> frames;
  host.StartRoutine(WaitFiveTimes(frames));
  runtime->RunFrames(40);
  EXPECT_EQ(frames, (std::vector<int>{7, 13, 19, 25, 31}));
}

Routine WaitGame(bool& done) {
  co_await WaitForSeconds{0.1f};
  done = true;
}

Routine WaitReal(bool& done) {
  co_await WaitForSecondsRealtime{0.1f};
  done = true;
}

// With the scale at zero game time stands still, so WaitForSeconds can't end, while the real-time
// wait runs on the unscaled clock.
TEST_F(RoutineTest, AtTimeScaleZeroOnlyRealTimeWaitsEnd) {
  bool game = false, real = false;
  Time::timeScale = 0;
  host.StartRoutine(WaitGame(game));
  host.StartRoutine(WaitReal(real));
  runtime->RunFor(2.0f);
  EXPECT_FALSE(game);
  EXPECT_TRUE(real);
}

Routine Steps(std::vector<int>& log) {
  log.push_back(Time::frameCount);
  co_await NextFrame{};
  log.push_back(Time::frameCount);
  co_await NextFrame{};
  log.push_back(Time::frameCount);
}

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenOncePerFrame) {
  std::vector<int> log;
  host.StartRoutine(Steps(log));
  EXPECT_EQ(log, (std::vector<int>{0}));
  // Three frames for two waits: the third adds nothing, as the routine has already ended.
  runtime->RunFrames(3);
  EXPECT_EQ(log, (std::vector<int>{0, 1, 2}));
}

// A routine can co_await such an object directly; the wait lasts while keepWaiting() returns true.
struct Handle {
  bool done = false;
  bool keepWaiting() const { return !done; }
};

// The predicate is taken by value and moved into the wait, so it doesn't depend on the caller's
// temporary. handle and stage are references and must outlive the routine.
Routine WaitFor(Handle& handle, std::function<bool()> until, int& stage) {
  co_await handle;
  stage = 1;
  co_await WaitUntil{std::move(until)};
  stage = 2;
}

TEST_F(RoutineTest, WaitsOnKeepWaitingObjectsAndPredicates) {
  Handle handle;
  bool flag = false;
  int stage = 0;
  host.StartRoutine(WaitFor(handle, [&flag] { return flag; }, stage));
  runtime->RunFrames(5);
  EXPECT_EQ(stage, 0);
  handle.done = true;
  runtime->Step();
  EXPECT_EQ(stage, 1);
  flag = true;
  runtime->Step();
  EXPECT_EQ(stage, 2);
}

Routine Child(std::vector<int>& log, int id) {
  log.push_back(id);
  co_await NextFrame{};
  log.push_back(id + 1);
}

Routine Parent(std::vector<int>& log) {
  co_await Child(log, 10);
  log.push_back(1);
  co_await Child(log, 20);
  log.push_back(2);
}

TEST_F(RoutineTest, NestedRoutinesRunToTheirEndBeforeTheParentGoesOn) {
  std::vector<int> log;
  Ref<Coroutine> routine = host.StartRoutine(Parent(log));
  EXPECT_EQ(log, (std::vector<int>{10}));
  // One frame carries the routine over several steps: the child logs 11 and ends, the parent logs
  // 1 and starts the second child, which logs 20 before its first wait.
  runtime->Step();
  EXPECT_EQ(log, (std::vector<int>{10, 11, 1, 20}));
  runtime->Step();
  EXPECT_EQ(log, (std::vector<int>{10, 11, 1, 20, 21, 2}));
  runtime->Step();
  EXPECT_FALSE(routine);
}

Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame{};
  }
}

// Both counters reach 3: one tick at the start and one in each of two frames. The zero activeCount
// shows that deactivating the host ends its routine and doesn't merely pause it.
TEST_F(RoutineTest, StopsWithItsHostOrWhenStopped) {
  int a = 0, b = 0;
  GameObject& other = GameObject::Create("Other");
  Host& second = other.AddComponent<Host>();
  Ref<Coroutine> stopped = host.StartRoutine(Forever(a));
  second.StartRoutine(Forever(b));
  runtime->RunFrames(2);
  host.StopRoutine(stopped);
  other.SetActive(false);
  runtime->RunFrames(3);
  EXPECT_EQ(a, 3);
  EXPECT_EQ(b, 3);
  EXPECT_EQ(runtime->routines().activeCount(), 0u);
}

// The wait comes first so that the exception is thrown while a frame resumes the routine, not
// inside StartRoutine.
Routine Throws() {
  co_await NextFrame{};
  throw std::runtime_error("boom");
}

TEST_F(RoutineTest, AnExceptionStopsTheRoutineWithAConsoleError) {
  Ref<Coroutine> routine = host.StartRoutine(Throws());
  runtime->RunFrames(2);
  EXPECT_FALSE(routine);
  EXPECT_EQ(Errors("boom"), 1);
}

}  // namespace
