/*
 * Runs delayed callbacks on whole engine frames of a test runtime and checks when they fire, when
 * they are dropped and which clock they follow. The fixture attaches EngineFrame to the runtime,
 * so RunFor and RunFrames advance the shared clock and the delays waiting on it. Delays are added
 * through a component, through DelayManager and through DelayUtility, and the last of these waits
 * on scaled time.
 */
#include "framework/delays/DelayObject.h"

#include <gtest/gtest.h>

#include "framework/app/EngineFrame.h"
#include "framework/delays/DelayManager.h"
#include "framework/delays/DelayUtility.h"
#include "framework/log/AppTime.h"
#include "framework/log/LogThread.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Time.h"
#include "tests/support/TestRuntime.h"

namespace delays {

class Blinker : public QV::Logic::DelayObject {
 public:
  void Forget() { RemoveAllDelay(); }
  void Update() override {
    DelayObject::Update();
    ++updates;
  }
  int updates = 0;
};

}  // namespace delays

PLATFORM_CLASS(delays::Blinker, "Test.Blinker", QV::Logic::DelayObject)

namespace {

class DelayObjectTest : public RuntimeTest {
 protected:
  DelayObjectTest() {
    // The manager is one shared instance, so delays left by an earlier test could otherwise fire
    // in this one.
    DelayManager::Instance().ForceClearAll();
    EngineFrame::Attach(*runtime);
  }
  // Test callbacks capture locals by reference; clearing here keeps a pending one from running
  // after those locals are gone.
  ~DelayObjectTest() override { DelayManager::Instance().ForceClearAll(); }
};

TEST_F(DelayObjectTest, OwnDelaysOnTheSharedClock) {
  auto& blinker = GameObject::Create("blinker").AddComponent<delays::Blinker>();
  std::vector<std::string> fired;
  blinker.AddDelay(0.05f, [&] { fired.push_back("first"); });
  const PoolRef<Delay> cancelled = blinker.AddDelay(0.05f, [&] { fired.push_back("cancelled"); });
  blinker.AddDelay(1, [&] { fired.push_back("forgotten"); });
  // Both short delays are due at the same moment, so the 0.1 s run would also show the cancelled
  // one if removal failed.
  blinker.RemoveDelay(cancelled);
  runtime->RunFor(0.1f);
  EXPECT_EQ(fired, std::vector<std::string>{"first"});
  EXPECT_GT(blinker.updates, 0);
  blinker.Forget();
  runtime->RunFor(1.5f);
  EXPECT_EQ(fired, std::vector<std::string>{"first"});
}

TEST_F(DelayObjectTest, PendingDelaysDieWithTheComponent) {
  auto& blinker = GameObject::Create("blinker").AddComponent<delays::Blinker>();
  int fired = 0;
  blinker.AddDelay(0.5f, [&] { ++fired; });
  Object::Destroy(&blinker.gameObject());
  runtime->RunFor(1);
  EXPECT_EQ(fired, 0);
}

TEST_F(DelayObjectTest, EngineFrameDrivesClockDelaysAndThreadLogs) {
  int fired = 0;
  DelayManager::Instance().AddDelay(0.24f, [&] { ++fired; });
  QV::Log::Thread::Warning("from a worker");
  // The 0.24 s delay must come due exactly on the 15th frame: with steps of 1/60 s, 14 frames make
  // 0.233 s and 15 make 0.25 s.
  runtime->RunFrames(14);
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(console.Count(LogChannel::Warning, "<color=#FFFF00>[Thread]</color> from a worker"), 1);
  runtime->RunFrames(1);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(AppTime::frameCount, Time::frameCount);
  EXPECT_FLOAT_EQ(AppTime::time, Time::time);
}

TEST_F(DelayObjectTest, DelayUtilityWaitsOnGameTime) {
  int fired = 0;
  DelayUtility::Instance().AddDelay(0.5f, [&] { ++fired; });
  // The null callback comes due together with the real one and must not disturb it.
  DelayUtility::Instance().AddDelay(0.5f, nullptr);
  Time::timeScale = 0.5f;
  runtime->RunFor(0.9f);
  EXPECT_EQ(fired, 0);  // only 0.45 s of game time
  // At half speed the two runs add up to 0.45 + 0.1 = 0.55 s of game time, which passes the 0.5 s
  // wait.
  runtime->RunFor(0.2f);
  EXPECT_EQ(fired, 1);
  // timeScale is static and outlives the test, so it is put back.
  Time::timeScale = 1;
}

}  // namespace
