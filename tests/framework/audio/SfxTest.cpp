// SfxManager's items, ids and expiry; SfxUtility's clones and its template cache.
#include <gtest/gtest.h>

#include "framework/app/EngineFrame.h"
#include "framework/audio/SfxItem.h"
#include "framework/audio/SfxManager.h"
#include "framework/audio/SfxUtility.h"
#include "framework/delays/DelayManager.h"
#include "framework/pools/PoolManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "tests/framework/audio/AudioFixture.h"

namespace {

class SfxManagerTest : public AudioTest {
 protected:
  SfxManagerTest() {
    // The counter is static and outlives a test, so it is reset here to make the expected ids
    // predictable.
    SfxManager::m_SerialId = 0;
    EngineFrame::Attach(*runtime);
    SfxManager::Instance().Init();
    GameObject& spark = GameObject::Create("Spark");
    spark.SetActive(false);
    // The pool starts with 2 idle clones: after one item is taken and given back, Idle() is 2
    // again.
    QV::PoolManager::Instance().AddPool(spark, "Effects/Spark", 5, 2);
  }
  // Destroys the manager before the pools its items came from, then clears delays that would
  // otherwise carry over into the next test.
  ~SfxManagerTest() override {
    SfxManager::Destroy();
    QV::PoolManager::Destroy();
    DelayManager::Instance().ForceClearAll();
  }
  static SfxManager& manager() { return SfxManager::Instance(); }
  static std::size_t Idle() { return QV::PoolManager::Instance().assetPools.at("Effects/Spark")->instAssets.size(); }
};

TEST_F(SfxManagerTest, ItemsAreNumberedDownFromZeroAndExpireOnGameTime) {
  GameObject& parent = GameObject::Create("Parent");
  parent.transform().SetPosition({10, 0, 0});
  // The three lifetimes are 0.5, 0 and 1 second, so the items expire in the order second, first,
  // third. Their ids count down as 0, -1 and -2.
  SfxItem* first = manager().PlaySfxFromPool("Effects/Spark", {1, 2, 3}, Quaternion::identity, 0.5f, &parent.transform());
  SfxItem* second = manager().PlaySfxFromPool("Effects/Spark", {}, Quaternion::identity, 0, nullptr);
  GameObject& own = GameObject::Create("Own");
  own.SetActive(false);
  SfxItem* third = manager().InitSfxItem(own, {}, Quaternion::identity, 1, false, nullptr);
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(first->id, 0);
  EXPECT_EQ(second->id, -1);
  EXPECT_EQ(third->id, -2);
  // The object is held apart from its item, so it can still be examined after the item has
  // expired.
  const Ref<GameObject> pooled = first->obj;
  EXPECT_TRUE(pooled->activeInHierarchy());
  EXPECT_EQ(pooled->transform().parent(), &parent.transform());
  // The parent stands at x = 10, so treating the given point as local would have put the object at
  // x = 11.
  EXPECT_EQ(pooled->transform().position(), (Vector3{1, 2, 3})) << "world placement kept under the parent";
  EXPECT_TRUE(own.activeSelf());

  runtime->Step();
  EXPECT_EQ(manager().m_Items->size(), 2u) << "a lifetime of 0 ends in the next step";
  EXPECT_EQ(Idle(), 1u) << "back in its pool";
  // With the earlier step this passes 0.5 seconds, which ends the first item but not the third;
  // the 0.6 seconds further down carry the clock past 1.
  runtime->RunFor(0.5f);
  EXPECT_EQ(manager().m_Items->size(), 1u);
  EXPECT_FALSE(pooled->activeInHierarchy());
  EXPECT_EQ(Idle(), 2u);
  const Ref<GameObject> ownRef(own);
  runtime->RunFor(0.6f);
  EXPECT_TRUE(manager().m_Items->empty());
  EXPECT_FALSE(ownRef) << "an object of its own is destroyed";
}

TEST_F(SfxManagerTest, RemoveSfxReturnsTheItemEarlyAndAnswersFalse) {
  SfxItem* item = manager().PlaySfxFromPool("Effects/Spark", {}, Quaternion::identity, 10, nullptr);
  ASSERT_TRUE(item);
  // Copied before the removal, so the item need not be read once it has been given back.
  const int id = item->id;
  // The answer is false whether or not an item was removed, so only m_Items shows the effect.
  EXPECT_FALSE(manager().RemoveSfx(id));
  EXPECT_TRUE(manager().m_Items->empty());
  // Back to 2 without a step: the object returns to its pool inside RemoveSfx.
  EXPECT_EQ(Idle(), 2u);
  EXPECT_FALSE(manager().RemoveSfx(id));
  // A path without a pool gives null instead of an item.
  EXPECT_EQ(manager().PlaySfxFromPool("Effects/None", {}, Quaternion::identity, 1, nullptr), nullptr);
}

TEST_F(SfxManagerTest, AnObjectDestroyedBeforeItsItemExpiresLosesNothing) {
  SfxItem* item = manager().PlaySfxFromPool("Effects/Spark", {}, Quaternion::identity, 0.2f, nullptr);
  // The pooled object disappears while its item still counts down, so expiry has to cope with an
  // empty reference.
  Object::Destroy(item->obj.Get());
  runtime->RunFor(0.5f);
  EXPECT_TRUE(manager().m_Items->empty());
  EXPECT_EQ(Errors(), 0);
}

constexpr const char* kFlash = R"({"name": "Flash", "components": [], "children": [{"name": "Core"}]})";

class SfxUtilityTest : public AudioTest {
 protected:
  SfxUtilityTest() {
    AddTemplate("Effects/Flash", kFlash);
    Ready();
  }
  ~SfxUtilityTest() override { SfxUtility::Destroy(); }
};

TEST_F(SfxUtilityTest, ClonesUnderAParentOrAtAPointAndDestroysThemAfterTheirTime) {
  GameObject& parent = GameObject::Create("Parent");
  // The parent is moved and turned, so a clone left in world placement would show up in its local
  // position and rotation.
  parent.transform().SetPositionAndRotation({5, 0, 0}, Quaternion::Euler({0, 90, 0}));
  SfxUtility::Instance().Play("Effects/Flash", 0.5f, parent.transform());
  // The first play has to load the template, so the clone may appear some frames later.
  ASSERT_TRUE(StepFor([&] { return parent.transform().childCount() == 1; }));
  GameObject& under = parent.transform().GetChild(0)->gameObject();
  EXPECT_EQ(under.transform().localPosition(), Vector3::zero);
  EXPECT_EQ(under.transform().localRotation(), Quaternion::identity);
  EXPECT_TRUE(under.activeInHierarchy());
  const Ref<GameObject> underRef(under);

  SfxUtility::Instance().Play("Effects/Flash", 0, Vector3{1, 2, 3});
  GameObject* atPoint = nullptr;
  // This clone has no parent to ask, so it is looked up by name among the scene's root objects.
  for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
    if (root->name() == "Flash(Clone)") atPoint = root;
  ASSERT_NE(atPoint, nullptr) << "a cached template clones at once";
  EXPECT_EQ(atPoint->transform().position(), (Vector3{1, 2, 3}));
  const Ref<GameObject> pointRef(atPoint);
  // Outlasts the first clone's 0.5 seconds, so only the clone with a time of 0 may remain.
  runtime->RunFor(0.6f);
  EXPECT_FALSE(underRef);
  EXPECT_TRUE(pointRef) << "a time of 0 keeps the clone";
}

TEST_F(SfxUtilityTest, AMissingTemplateLeavesNothingAndADestroyedParentGetsNoClone) {
  GameObject& parent = GameObject::Create("Parent");
  SfxUtility::Instance().Play("Effects/Nothing", 1, parent.transform());
  GameObject& doomed = GameObject::Create("Doomed");
  SfxUtility::Instance().Play("Effects/Flash", 1, doomed.transform());
  // Destroyed while its template is still loading, so the finished load finds its parent gone.
  Object::Destroy(&doomed);
  // The cached entry shows that the load has ended; the step after it gives a late clone the
  // chance to appear.
  ASSERT_TRUE(StepFor([] { return SfxUtility::Instance().assetDict.contains("Effects/Flash"); }));
  runtime->Step();
  EXPECT_EQ(parent.transform().childCount(), 0);
  // A failed load leaves no entry in the cache.
  EXPECT_FALSE(SfxUtility::Instance().assetDict.contains("Effects/Nothing"));
  EXPECT_EQ(GameObject::Find("Flash(Clone)"), nullptr) << "no clone for a parent that went away";
  EXPECT_EQ(Errors("Effects/Nothing"), 1);
}

}  // namespace
