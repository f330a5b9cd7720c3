/*
 * Checks pools of cloned game objects inside a test runtime. AddPool clones a template, Spawn
 * hands a clone out with no parent, and Unspawn takes it back at once or after a delay. Idle
 * clones are counted directly in the pool's own list. Destroyed objects are looked at only after
 * the runtime has stepped, through Ref handles that then read as empty.
 */
#include "framework/pools/PoolManager.h"

#include <gtest/gtest.h>

#include "framework/app/EngineFrame.h"
#include "framework/delays/DelayManager.h"
#include "framework/pools/PoolID.h"
#include "tests/support/AssertTrap.h"
#include "tests/support/TestRuntime.h"

namespace {

using QV::PoolManager;

class PoolManagerTest : public RuntimeTest {
 protected:
  PoolManagerTest() {
    // The delay manager is a singleton, so a delayed return left by another test could fire in
    // this one. The destructor clears it again for the tests that follow.
    DelayManager::Instance().ForceClearAll();
    EngineFrame::Attach(*runtime);
    sandBag = &GameObject::Create("SandBag");
    sandBag->AddComponent<QV::PoolID>();  // a template may already carry an id
    sandBag->SetActive(false);
  }
  ~PoolManagerTest() override { DelayManager::Instance().ForceClearAll(); }

  static PoolManager& Manager() { return PoolManager::Instance(); }
  static std::size_t Idle(const std::string& name) { return Manager().assetPools.at(name)->instAssets.size(); }

  GameObject* sandBag = nullptr;
};

TEST_F(PoolManagerTest, AddPoolMakesClonesInAdvanceUnderAnInactivePool) {
  Manager().AddPool(*sandBag, "SANDBAG", 50, 30);
  EXPECT_TRUE(Manager().ContainsPool("SANDBAG"));
  EXPECT_EQ(Idle("SANDBAG"), 30u);
  QV::Pool& pool = *Manager().assetPools.at("SANDBAG");
  EXPECT_EQ(pool.gameObject().name(), "SANDBAG");
  EXPECT_EQ(pool.transform().parent(), &Manager().transform());
  EXPECT_FALSE(pool.gameObject().activeSelf());
  EXPECT_EQ(sandBag->transform().parent(), &Manager().transform());

  GameObject& idle = *pool.instAssets.front();
  EXPECT_EQ(idle.name(), "SandBag");
  // An idle clone is hidden by its inactive parent, not by its own flag, although the template
  // itself is inactive. Taking it out from under the pool is then enough to show it.
  EXPECT_TRUE(idle.activeSelf());
  EXPECT_FALSE(idle.activeInHierarchy());
  // The template already carries an id, so adding one to each clone unchecked would leave two.
  EXPECT_EQ(idle.GetComponents<QV::PoolID>().size(), 1u);
  EXPECT_EQ(idle.GetComponent<QV::PoolID>()->poolName, "SANDBAG");

  // A name in use keeps the existing pool.
  Manager().AddPool(*sandBag, "SANDBAG", 5, 1);
  // The second call asked for a limit of 5; 50 shows that it changed nothing.
  EXPECT_EQ(Manager().assetPools.at("SANDBAG")->maxSize, 50);
}

TEST_F(PoolManagerTest, SpawnedClonesComeBackUpToTheLimitPlusOne) {
  Manager().AddPool(*sandBag, "SANDBAG", 50, 30);
  std::vector<Ref<GameObject>> out;
  // 30 clones are ready and the other 30 are made on demand.
  for (int i = 0; i < 60; ++i) {
    GameObject* clone = Manager().Spawn("SANDBAG");
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->transform().parent(), nullptr);
    EXPECT_TRUE(clone->activeInHierarchy());
    out.emplace_back(clone);
  }
  EXPECT_EQ(Idle("SANDBAG"), 0u);
  for (const Ref<GameObject>& clone : out) Manager().Unspawn(*clone, 0);
  EXPECT_EQ(Idle("SANDBAG"), 51u);
  runtime->Step();
  // Of the 60 given back, the pool keeps its limit of 50 plus one, so 60 - 51 = 9 are destroyed.
  // The first one returned is among those kept.
  EXPECT_EQ(std::count_if(out.begin(), out.end(), [](const Ref<GameObject>& c) { return !c; }), 9);
  EXPECT_FALSE(out.front()->activeInHierarchy());
}

TEST_F(PoolManagerTest, GivingBackAnIdleCloneIsRefused) {
  Manager().AddPool(*sandBag, "SANDBAG", 50, 0);
  GameObject* clone = Manager().Spawn("SANDBAG");
  Manager().Unspawn(*clone, 0);
  AssertTrap trap;
  const std::string refusal = trap.Refusal([clone] { Manager().Unspawn(*clone, 0); });
  EXPECT_NE(refusal.find("SANDBAG"), std::string::npos) << refusal;
  EXPECT_NE(refusal.find("SandBag"), std::string::npos) << refusal;
  EXPECT_EQ(Idle("SANDBAG"), 1u);
  GameObject* first = Manager().Spawn("SANDBAG");
  EXPECT_EQ(first, clone);
  // The clone was queued only once, so with the pool empty again the next Spawn has to make
  // another.
  EXPECT_NE(Manager().Spawn("SANDBAG"), first);
}

TEST_F(PoolManagerTest, MissingPoolsAndNegativeSizes) {
  EXPECT_EQ(Manager().Spawn("NONE"), nullptr);
  // Starts out non-null, so the null below shows that a failed TrySpawn overwrites its output.
  GameObject* instObj = sandBag;
  EXPECT_FALSE(Manager().TrySpawn("NONE", instObj));
  EXPECT_EQ(instObj, nullptr);

  // A negative count makes no clones in advance, yet the pool exists and still makes them on
  // demand.
  Manager().AddPool(*sandBag, "FOLLOWER", 50, -5);
  EXPECT_EQ(Idle("FOLLOWER"), 0u);
  EXPECT_TRUE(Manager().TrySpawn("FOLLOWER", instObj));
  EXPECT_NE(instObj, nullptr);

  // Carries no pool id, so the return is logged as an error and the object stays where it was.
  GameObject& stranger = GameObject::Create("stranger");
  Manager().Unspawn(stranger, 0);
  EXPECT_EQ(Errors("object not made by a pool:stranger"), 1);
  EXPECT_EQ(stranger.transform().parent(), nullptr);
}

TEST_F(PoolManagerTest, RemovePoolLeavesClonesOutAndAllowsANewPool) {
  Manager().AddPool(*sandBag, "SANDBAG", 50, 3);
  Ref<GameObject> out = Manager().Spawn("SANDBAG");
  // One of the two clones left after the spawn above. Removing the pool destroys it, while the
  // clone that is out survives.
  Ref<GameObject> idle = Manager().assetPools.at("SANDBAG")->instAssets.front();
  Manager().RemovePool("SANDBAG");
  EXPECT_FALSE(Manager().ContainsPool("SANDBAG"));
  EXPECT_EQ(Manager().Spawn("SANDBAG"), nullptr);
  runtime->Step();
  EXPECT_FALSE(idle);
  EXPECT_TRUE(out);
  EXPECT_TRUE(Ref<GameObject>(sandBag));  // the template stays
  Manager().Unspawn(*out, 0);             // its pool is gone: nothing happens
  EXPECT_EQ(out->transform().parent(), nullptr);

  Manager().AddPool(*sandBag, "SANDBAG", 50, 2);
  EXPECT_EQ(Idle("SANDBAG"), 2u);
}

TEST_F(PoolManagerTest, DelayedUnspawnWaitsOnTheDelayClock) {
  Manager().AddPool(*sandBag, "SANDBAG", 50, 0);
  Ref<GameObject> clone = Manager().Spawn("SANDBAG");
  Manager().Unspawn(*clone, 0.5f);
  // Checked at 0.4 s and 0.6 s, a margin of 0.1 s on each side of the delay, so the length of a
  // frame does not decide the result.
  runtime->RunFor(0.4f);
  EXPECT_EQ(clone->transform().parent(), nullptr);
  EXPECT_EQ(Idle("SANDBAG"), 0u);
  runtime->RunFor(0.2f);
  EXPECT_EQ(Idle("SANDBAG"), 1u);
  EXPECT_FALSE(clone->activeInHierarchy());
}

TEST_F(PoolManagerTest, ADelayedUnspawnLeavesACloneHandedOutAgainAlone) {
  Manager().AddPool(*sandBag, "SANDBAG", 50, 0);
  GameObject* clone = Manager().Spawn("SANDBAG");
  Manager().Unspawn(*clone, 0.5f);  // a return after a while...
  Manager().Unspawn(*clone, 0);     // ...and one at once
  ASSERT_EQ(Manager().Spawn("SANDBAG"), clone) << "the next user";
  // Runs past the 0.5 s at which the first return falls due. That return belongs to the earlier
  // hand-out, so it must not pull the clone away from its new user.
  runtime->RunFor(0.6f);
  EXPECT_EQ(clone->transform().parent(), nullptr) << "still out with its new user";
  EXPECT_EQ(Idle("SANDBAG"), 0u);
}

}  // namespace
