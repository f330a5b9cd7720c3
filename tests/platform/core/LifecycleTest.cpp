/*
 * Checks the order and timing of the callbacks a Behaviour receives, and how the clocks advance.
 * Recorder appends "label.Method" to the shared list calls, runtime->Step() plays one frame, and
 * the tests compare the list with the expected sequence. They clear the list between phases, so
 * each comparison covers just the calls made since then.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "tests/support/TestRuntime.h"

namespace {

std::vector<std::string> calls;

class Recorder : public Behaviour {
 public:
  std::string label = "r";
  void Awake() override { calls.push_back(label + ".Awake"); }
  void OnEnable() override { calls.push_back(label + ".OnEnable"); }
  void Start() override { calls.push_back(label + ".Start"); }
  void Update() override { calls.push_back(label + ".Update"); }
  void LateUpdate() override { calls.push_back(label + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(label + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(label + ".OnDestroy"); }
};

class LifecycleTest : public RuntimeTest {
 protected:
  // The list lives at namespace scope and outlasts a test, so entries from an earlier test would
  // otherwise show up in the next one.
  LifecycleTest() { calls.clear(); }
  // On an active object Awake and OnEnable run inside AddComponent, so they are logged with the
  // default "r". The label counts from the calls that follow.
  Recorder& Add(GameObject& go, std::string label) {
    auto& r = go.AddComponent<Recorder>();
    r.label = std::move(label);
    return r;
  }
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, AwakeOnCreationThenStartBeforeFirstUpdate) {
  GameObject& go = GameObject::Create("A");
  go.AddComponent<Recorder>();
  EXPECT_EQ(calls, (Calls{"r.Awake", "r.OnEnable"}));
  calls.clear();
  runtime->Step();
  EXPECT_EQ(calls, (Calls{"r.Start", "r.Update", "r.LateUpdate"}));
  calls.clear();
  runtime->Step();
  EXPECT_EQ(calls, (Calls{"r.Update", "r.LateUpdate"}));
}

// 1 and 3 share an object while 2 sits on another, so the expected 1, 2, 3 shows that order
// follows the creation of components and isn't grouped by object. The whole Update pass ends
// before LateUpdate begins.
TEST_F(LifecycleTest, UpdatesRunInCreationOrder) {
  GameObject& go = GameObject::Create("A");
  Add(go, "1");
  Add(GameObject::Create("B"), "2");
  Add(go, "3");
  // This frame uses up the Start calls, so the next one holds updates alone.
  runtime->Step();
  calls.clear();
  runtime->Step();
  EXPECT_EQ(calls, (Calls{"1.Update", "2.Update", "3.Update", "1.LateUpdate", "2.LateUpdate", "3.LateUpdate"}));
}

// The child is active itself, but its inactive parent holds back even Awake. By the time the
// parent is activated the label is set, hence "c.Awake" and not "r.Awake".
TEST_F(LifecycleTest, InactiveObjectsGetNoCallsUntilActivated) {
  GameObject& parent = GameObject::Create("Parent");
  GameObject& child = GameObject::Create("Child");
  child.transform().SetParent(&parent.transform());
  parent.SetActive(false);
  Add(child, "c");
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  runtime->RunFrames(3);
  EXPECT_TRUE(calls.empty());

  parent.SetActive(true);
  EXPECT_EQ(calls, (Calls{"c.Awake", "c.OnEnable"}));
  calls.clear();
  runtime->Step();
  EXPECT_EQ(calls, (Calls{"c.Start", "c.Update", "c.LateUpdate"}));

  calls.clear();
  parent.SetActive(false);
  // A frame after deactivation adds no Update, so OnDisable is the sole entry.
  runtime->Step();
  EXPECT_EQ(calls, (Calls{"c.OnDisable"}));
}

TEST_F(LifecycleTest, DisabledBehaviourIsAwokenButNotStartedUntilEnabled) {
  GameObject& go = GameObject::Create("A");
  // Without the batch, AddComponent would call Awake and OnEnable before SetEnabled(false) could
  // take effect. The batch holds them until EndBatch, when the behaviour is already disabled and
  // gets Awake alone.
  runtime->BeginBatch();
  Recorder& r = go.AddComponent<Recorder>();
  r.SetEnabled(false);
  runtime->EndBatch();
  runtime->Step();
  EXPECT_EQ(calls, (Calls{"r.Awake"}));
  calls.clear();
  r.SetEnabled(true);
  runtime->Step();
  EXPECT_EQ(calls, (Calls{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(LifecycleTest, BehaviourAddedDuringUpdateStartsNextFrame) {
  struct Spawner : Behaviour {
    bool spawned = false;
    void Update() override {
      if (spawned) return;
      spawned = true;
      GameObject::Create("New").AddComponent<Recorder>().label = "n";
    }
  };
  GameObject::Create("S").AddComponent<Spawner>();
  // The recorder is created in the middle of this frame's Update pass. It wakes at once but gets
  // neither Start, Update nor LateUpdate until the next frame.
  runtime->Step();
  // The label is set after AddComponent returns, so Awake saw the default.
  EXPECT_EQ(calls, (Calls{"r.Awake", "r.OnEnable"}));
  calls.clear();
  runtime->Step();
  EXPECT_EQ(calls, (Calls{"n.Start", "n.Update", "n.LateUpdate"}));
}

// Sixty frames make one second, so a frame lasts 1/60 s. The second sixty at half scale add 0.5 s
// of game time but a full second of unscaled time: 1.5 against 2.0.
TEST_F(LifecycleTest, TimeFollowsTimeScale) {
  runtime->RunFrames(60);
  EXPECT_NEAR(Time::time, 1.0f, 1e-4f);
  Time::timeScale = 0.5f;
  runtime->RunFrames(60);
  EXPECT_NEAR(Time::time, 1.5f, 1e-4f);
  EXPECT_NEAR(Time::unscaledTime, 2.0f, 1e-4f);
  EXPECT_NEAR(Time::deltaTime, 0.5f / 60, 1e-6f);
  EXPECT_EQ(Time::frameCount, 120);
}

}  // namespace
