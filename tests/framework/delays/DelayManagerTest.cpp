/*
 * Drives DelayManager with a clock the test sets by hand and checks which callbacks fire in which
 * update. Single delays are walked in the order they were added, while a group runs its delays one
 * after another. Most of the tests change the manager from inside a callback or reuse pooled
 * objects, since that is where a walk could skip, repeat or cancel the wrong entry. The manager is
 * one shared instance, so the fixture clears it around each test.
 */
#include "framework/delays/DelayManager.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/log/AppTime.h"
#include "framework/pools/ObjectPool.h"
#include "framework/util/KeyErrors.h"

namespace {

// Steps the delay clock by a fixed frame and records what fired in which update.
class DelayManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { Manager().ForceClearAll(); }
  void TearDown() override {
    Manager().ForceClearAll();
    // Puts a default clock back, so the last frame length does not leak into other tests.
    AppTime::Update({});
  }

  static DelayManager& Manager() { return DelayManager::Instance(); }

  // Sets the frame length before Update, which takes it from AppTime. The frame number is raised
  // before the update too, so what fires in the first one is recorded as "@1".
  void Step(float dt = 0.1f) {
    AppTime::Clock clock;
    clock.deltaTime = dt;
    AppTime::Update(clock);
    ++frame;
    Manager().Update();
  }

  std::function<void()> Record(const std::string& name) {
    // The frame number is read when the callback fires, not when it is made. The callback points
    // into the fixture, so it must not outlive it; TearDown clears whatever is left.
    return [this, name] { fired.push_back(name + "@" + std::to_string(frame)); };
  }

  int frame = 0;
  std::vector<std::string> fired;
};

TEST_F(DelayManagerTest, FiresInTheFirstUpdateThatReachesItsTime) {
  // The clock reads 0.1, 0.2 and then 0.3, so 0.25 is first reached in the third update.
  Manager().AddDelay(0.25f, Record("f"));
  Step();
  Step();
  EXPECT_TRUE(fired.empty());
  Step();
  EXPECT_EQ(fired, std::vector<std::string>{"f@3"});
  EXPECT_EQ(Manager().DelayCount(), 0u);
  EXPECT_FLOAT_EQ(DelayManager::GetTimeStartUp(), 0.3f);
}

TEST_F(DelayManagerTest, DueDelaysFireInTheOrderAdded) {
  Manager().AddDelay(1, Record("a"));
  Manager().AddDelay(1, Record("b"));
  // Zero and negative times are due at once, yet they fire after a and b, because the order of
  // adding decides, not the due time.
  Manager().AddDelay(0, Record("zero"));
  Manager().AddDelay(-1, Record("negative"));
  Step(1);
  EXPECT_EQ(fired, (std::vector<std::string>{"a@1", "b@1", "zero@1", "negative@1"}));
}

TEST_F(DelayManagerTest, DelayAddedByACallbackFiresInTheSameWalkWhenDue) {
  Manager().AddDelay(0.1f, [this] {
    fired.push_back("f");
    // Appended behind the running walk, which still reaches it in this update. The delay of 1
    // second below is not due and stays as the one left over.
    Manager().AddDelay(0, [this] { fired.push_back("g"); });
    Manager().AddDelay(1, [this] { fired.push_back("later"); });
  });
  Step();
  EXPECT_EQ(fired, (std::vector<std::string>{"f", "g"}));
  EXPECT_EQ(Manager().DelayCount(), 1u);
}

TEST_F(DelayManagerTest, FiredDelayIsBackInThePoolWhenItsCallbackReturns) {
  // Empties the pool so the idle counts are exact: 0 while the callback runs, because its own
  // Delay is still out, and 1 afterwards.
  ObjectPool::Delete<Delay>();
  Delay* delay = Manager().AddDelay(0, [] { EXPECT_EQ(ObjectPool::IdleCount<Delay>(), 0u); }).Get();
  Step();
  EXPECT_EQ(ObjectPool::IdleCount<Delay>(), 1u);
  EXPECT_EQ(Manager().AddDelay(5, nullptr).Get(), delay);  // reused
}

TEST_F(DelayManagerTest, RemovalInsideACallbackLosesNoOtherDelay) {
  PoolRef<Delay> victim;
  const PoolRef<Delay> earlier = Manager().AddDelay(5, Record("earlier"));
  // Captures by reference because victim is assigned only after this delay has been added. The
  // walk has passed earlier and has yet to reach victim, so one removal lies behind it and one
  // ahead.
  Manager().AddDelay(0, [&] {
    Manager().RemoveDelay(victim);
    Manager().RemoveDelay(earlier);  // already carried over by this walk
  });
  victim = Manager().AddDelay(5, Record("victim"));
  Manager().AddDelay(0, Record("after"));
  Manager().AddDelay(5, Record("kept"));
  Step();
  EXPECT_EQ(fired, std::vector<std::string>{"after@1"});
  // Of the five delays two were removed and two fired, which leaves kept.
  EXPECT_EQ(Manager().DelayCount(), 1u);
  Step(5);
  EXPECT_EQ(fired, (std::vector<std::string>{"after@1", "kept@2"}));
}

TEST_F(DelayManagerTest, RemoveDelayCancelsAndIgnoresWhatAlreadyFired) {
  const PoolRef<Delay> cancelled = Manager().AddDelay(0.1f, Record("cancelled"));
  Manager().RemoveDelay(cancelled);
  Manager().RemoveDelay(cancelled);  // no second return to the pool
  PoolRef<Delay> self;
  // Here the delay is removed while it is firing, so the removal must not add a second return to
  // the pool.
  self = Manager().AddDelay(0.1f, [&] { Manager().RemoveDelay(self); });
  Step();
  EXPECT_TRUE(fired.empty());
  // Each delay went back exactly once: two idle Delays, handed out once each.
  Delay* first = ObjectPool::New<Delay>();
  // Had a delay been returned twice, the pool would hand out the same object again and both
  // pointers would be equal.
  Delay* second = ObjectPool::New<Delay>();
  EXPECT_NE(first, second);
  ObjectPool::Delete(first);
  ObjectPool::Delete(second);
}

TEST_F(DelayManagerTest, StaleHandlesCancelNothing) {
  const PoolRef<Delay> done = Manager().AddDelay(0, nullptr);
  const PoolRef<Delay> cancelled = Manager().AddDelay(1, nullptr);
  Manager().RemoveDelay(cancelled);
  Step();
  // A PoolRef reads as empty once its object has gone back to the pool, whether it fired or was
  // cancelled.
  EXPECT_FALSE(done);
  EXPECT_FALSE(cancelled);
  // Both objects are reused by the next two delays; the old handles reach neither.
  const PoolRef<Delay> first = Manager().AddDelay(0.1f, Record("first"));
  const PoolRef<Delay> second = Manager().AddDelay(0.1f, Record("second"));
  EXPECT_TRUE(first && second);
  // The old handles may point at the very objects that first and second now use. If only addresses
  // were compared, these calls would cancel the new delays.
  Manager().RemoveDelay(done);
  Manager().RemoveDelay(cancelled);
  const PoolRef<DelayGroup> finished = Manager().AddDelayGroup(0, "done", nullptr);
  Step();
  EXPECT_EQ(fired, (std::vector<std::string>{"first@2", "second@2"}));
  EXPECT_FALSE(finished);
  Manager().AddDelayGroup(0.1f, "next", Record("next"));
  // The same check for groups: the handle of the finished group must not remove the group added
  // after it.
  Manager().RemoveGroup(finished);
  Step();
  EXPECT_EQ(fired.back(), "next@3");
}

TEST_F(DelayManagerTest, ThrowingCallbackReachesTheCallerAndLosesNothing) {
  Manager().AddDelay(0.1f, Record("before"));
  Manager().AddDelay(0.1f, [] { throw std::runtime_error("boom"); });
  Manager().AddDelay(0.1f, Record("after"));
  Manager().AddDelay(5, Record("pending"));
  // The exception leaves Update in the middle of the walk. The entries behind it must survive for
  // the next update, and the throwing one must not run again.
  EXPECT_THROW(Step(), std::runtime_error);
  EXPECT_EQ(fired, std::vector<std::string>{"before@1"});
  Step();
  EXPECT_EQ(fired, (std::vector<std::string>{"before@1", "after@2"}));
  Step(5);
  EXPECT_EQ(fired.back(), "pending@3");
}

TEST_F(DelayManagerTest, WaitingDelaysKeepTheirOrderAsFiredOnesLeaveTheList) {
  Manager().AddDelay(0.1f, Record("a"));
  Manager().AddDelay(0.35f, Record("w1"));
  Manager().AddDelay(0.1f, Record("b"));
  const PoolRef<Delay> w2 = Manager().AddDelay(0.35f, Record("w2"));
  Manager().AddDelay(0.35f, Record("w3"));
  Manager().AddDelay(0.25f, Record("w4"));
  Step();  // a and b fire; the waiting ones close up behind w1
  // Removed after the list has closed up, so the lookup must find w2 at its new place.
  Manager().RemoveDelay(w2);
  EXPECT_EQ(Manager().DelayCount(), 3u);
  Step();
  Step();
  Step();
  // At 0.1 per update, 0.25 is reached in update 3 and 0.35 in update 4. There w1 still comes
  // before w3, although entries around them have left.
  EXPECT_EQ(fired, (std::vector<std::string>{"a@1", "b@1", "w4@3", "w1@4", "w3@4"}));
  EXPECT_EQ(Manager().DelayCount(), 0u);
}

TEST_F(DelayManagerTest, GroupChainsFireOneAfterAnother) {
  // The second time counts from the firing of the first: at 0.5 per update f fires at 1.0 in
  // update 2, and g at 1.0 + 2 = 3.0 in update 6.
  Manager().AddDelayGroup(1, "f", Record("f"))->AddDelay(2, "g", Record("g"));
  for (int i = 0; i < 5; ++i) Step(0.5f);
  EXPECT_EQ(fired, std::vector<std::string>{"f@2"});
  EXPECT_EQ(Manager().GroupCount(), 1u);
  Step(0.5f);
  EXPECT_EQ(fired, (std::vector<std::string>{"f@2", "g@6"}));
  EXPECT_EQ(Manager().GroupCount(), 0u);  // removed in the update in which g fired
}

TEST_F(DelayManagerTest, GroupFiresAtMostOneDelayPerUpdate) {
  const PoolRef<DelayGroup> group = Manager().AddDelayGroup(0, "a", Record("a"));
  group->AddDelay(0, "b", Record("b"));
  // The dictionary and the list hold the same Delay, one by name and the other by position.
  EXPECT_EQ(group->delayDic.at("b"), group->delayList[1]);
  Step();
  Step();
  // Both times are 0, yet b waits for the second update, because a group moves on by one delay at
  // a time.
  EXPECT_EQ(fired, (std::vector<std::string>{"a@1", "b@2"}));
  // Names are keys within a group, so using one twice throws.
  EXPECT_THROW(Manager().AddDelayGroup(0, "x", nullptr)->AddDelay(1, "x", nullptr), DuplicateKeyError);
}

TEST_F(DelayManagerTest, GroupAddedByACallbackWaitsForTheNextUpdate) {
  // Differs from single delays, where one added by a callback can still fire in the same walk.
  Manager().AddDelayGroup(0, "first", [this] { Manager().AddDelayGroup(0, "second", Record("second")); });
  Step();
  EXPECT_TRUE(fired.empty());
  Step();
  EXPECT_EQ(fired, std::vector<std::string>{"second@2"});
}

TEST_F(DelayManagerTest, RemovingGroupsFromCallbacksKeepsTheWalk) {
  PoolRef<DelayGroup> victim;
  Manager().AddDelayGroup(0, "remover", [&] { Manager().RemoveGroup(victim); });
  victim = Manager().AddDelayGroup(0, "victim", Record("victim"));
  Manager().AddDelayGroup(0, "other", Record("other"));
  const PoolRef<DelayGroup> self = Manager().AddDelayGroup(0, "self", nullptr);
  self->AddDelay(0, "self2", Record("self2"));
  // Set afterwards because the lambda uses self, which has its value only once AddDelayGroup has
  // returned. Removing the group also drops self2, so that one never fires.
  self->delayList[0]->callback = [&] { Manager().RemoveGroup(self); };
  Step();
  EXPECT_EQ(fired, std::vector<std::string>{"other@1"});
  // After one update the remover and other have finished, and victim and self were removed.
  EXPECT_EQ(Manager().GroupCount(), 0u);
  Step();
  EXPECT_EQ(fired, std::vector<std::string>{"other@1"});
}

TEST_F(DelayManagerTest, DelayAddedToARunningGroupStillFires) {
  DelayGroup* group = Manager().AddDelayGroup(0.1f, "a", Record("a")).Get();
  group->AddDelay(0.5f, "b", [&] { fired.push_back("b"); });
  Step();
  // Added while b is counting down, but timed from b's firing: a fires at 0.1, b at 0.6 and c at
  // 0.7, which is update 7. Timed from here, it would have fired in update 2.
  group->AddDelay(0.1f, "c", Record("c"));
  for (int i = 0; i < 10; ++i) Step();
  EXPECT_EQ(fired, (std::vector<std::string>{"a@1", "b", "c@7"}));
  EXPECT_EQ(Manager().GroupCount(), 0u);
}

TEST_F(DelayManagerTest, ForceClearAllFiresNothingAndResetsTheClock) {
  Manager().AddDelayGroup(1, "f", Record("f"));
  Manager().AddDelay(1, Record("single"));
  Step(0.5f);
  Manager().ForceClearAll();
  EXPECT_EQ(DelayManager::GetTimeStartUp(), 0.0f);
  // Runs 5 seconds, well past the 1 second both entries were waiting for.
  for (int i = 0; i < 5; ++i) Step(1);
  EXPECT_TRUE(fired.empty());
}

TEST_F(DelayManagerTest, ForceClearAllFromCallbacksKeepsLaterAdditions) {
  // Single delays are walked before groups, so this clear also takes both groups before they get
  // their turn. The delay added after it belongs to the fresh list and fires in the same update.
  Manager().AddDelay(0.1f, [this] {
    Manager().ForceClearAll();
    Manager().AddDelay(0, Record("added after clear"));
  });
  Manager().AddDelay(0.1f, Record("cleared"));
  Manager().AddDelayGroup(0.1f, "g", [this] { Manager().ForceClearAll(); })->AddDelay(0, "next", Record("next"));
  Manager().AddDelayGroup(0, "cleared group", Record("cleared group"));
  Step();
  EXPECT_EQ(fired, std::vector<std::string>{"added after clear@1"});
  Step();
  Step();
  EXPECT_EQ(fired, std::vector<std::string>{"added after clear@1"});
  EXPECT_EQ(Manager().GroupCount(), 0u);
}

}  // namespace
