// Sand bags in flight, grooves dealt in turn, the effect pools made at start
// and the shipped sand-bag scene filling its grooves.
#include <gtest/gtest.h>

#include <filesystem>

#include "framework/app/ModuleBase.h"
#include "framework/pools/PoolManager.h"
#include "game/app/GameModules.h"
#include "game/props/EffectControl.h"
#include "game/props/SandBag.h"
#include "game/props/SandBagDemo.h"
#include "game/props/SandGroove.h"
#include "game/props/SandGrooveManager.h"
#include "game/units/Player.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "tests/support/TestRuntime.h"

namespace {

constexpr float kNear = 1e-4f;

void ExpectNear(const Vector3& got, const Vector3& want, float tolerance = kNear) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

// The bag begins as a child of a holder away from the origin, so a flight has a parent to detach
// it from. The target is turned 90 degrees about y, so a landed bag that kept its own rotation
// would be noticed. Step(0) passes one frame without using up any flight time.
class SandBagTest : public RuntimeTest {
 protected:
  SandBagTest() {
    holder = &GameObject::Create("Holder");
    holder->transform().SetPosition({5, 0, 5});
    GameObject& go = GameObject::Create("Bag");
    go.transform().SetParent(&holder->transform(), false);
    bag = &go.AddComponent<SandBag>();
    target = &GameObject::Create("Target");
    target->transform().SetPositionAndRotation({4, 0, 0}, Quaternion::Euler({0, 90, 0}));
    runtime->Step(0);
  }
  // One frame of exactly dt seconds of game time.
  void Step(float dt) { runtime->Step(dt); }

  Ref<GameObject> holder;
  Ref<SandBag> bag;
  Ref<GameObject> target;
};

TEST_F(SandBagTest, FlightRisesToTheApexThenLandsOnTheTargetAfterOnePointTwoSeconds) {
  bag->transform().SetPosition({0, 0, 0});
  // The second argument is a height above the target: the target at (4, 0, 0) with 0.5 gives a
  // landing point of (4, 0.5, 0).
  bag->StartMove(*target, 0.5f);
  EXPECT_EQ(bag->transform().parent(), nullptr) << "detached at the start";
  Step(0.25f);
  // Halfway up: (2t)^2 = 0.25 of the way to the apex (2, 3.5, 0).
  ExpectNear(bag->transform().position(), {0.5f, 0.875f, 0});
  Step(0.25f);  // t = 0.5: the first frame of the descent starts from here
  EXPECT_FALSE(bag->mHasNotSetMiddle);
  // The descent is measured from the position stored in the bag and not from the ideal apex,
  // because it starts wherever the bag is on the first frame of that phase.
  const Vector3 middle = bag->mMiddlePos;
  Step(0.35f);  // t = 0.85: easeOutCubic(0.5) = 0.875 of the way down
  // The descent lasts from 0.5 s to 1.2 s, so 0.85 s is half of it. The easing gives 1 - (1 -
  // 0.5)^3 = 0.875.
  ExpectNear(bag->transform().position(), Vector3::LerpUnclamped(middle, {4, 0.5f, 0}, 0.875f));
  EXPECT_TRUE(bag->mStartMove);
  Step(0.35f);  // t = 1.2
  EXPECT_FALSE(bag->mStartMove);
  ExpectNear(bag->transform().position(), {4, 0.5f, 0});
  EXPECT_EQ(bag->transform().parent(), &target->transform());
  const Quaternion turned = bag->transform().rotation();
  // A dot product of 1 means the same orientation. The negated quaternion would be the same turn
  // too, but would give -1 and fail here.
  EXPECT_NEAR(Quaternion::Dot(turned, target->transform().rotation()), 1.0f, kNear) << "turned like the target";
}

TEST_F(SandBagTest, AFrameThatJumpsPastTheEndLandsAtOnceWithoutADescent) {
  bag->StartMove(*target, 0);
  Step(0.1f);
  // Time goes from 0.1 s to 2.1 s in one frame, past both the apex at 0.5 s and the end at 1.2 s.
  Step(2.0f);
  EXPECT_FALSE(bag->mStartMove);
  EXPECT_TRUE(bag->mHasNotSetMiddle) << "no descent phase ran";
  // The height given to StartMove was 0, so the landing point is the target's own position.
  ExpectNear(bag->transform().position(), target->transform().position());
}

TEST_F(SandBagTest, FollowsAMovingTargetAndANewFlightDetachesALandedBag) {
  bag->StartMove(*target, 0.2f);
  Step(0.6f);
  // The target moves at 0.6 s, when the descent has already begun. The two steps after it bring
  // the flight to 1.2 s, and the bag has to land at the new place, 0.2 above y = 1.
  target->transform().SetPosition({-3, 1, 2});
  Step(0.3f);
  Step(0.3f);
  ExpectNear(bag->transform().position(), {-3, 1.2f, 2});

  GameObject& second = GameObject::Create("Second");
  second.transform().SetPosition({0, 0, 9});
  bag->StartMove(second, 0);
  EXPECT_EQ(bag->transform().parent(), nullptr);
  // The bag was a child of the first target until now, so the new flight must take its world
  // position as the origin and not the local one.
  ExpectNear(bag->mOriginPos, {-3, 1.2f, 2});
}

TEST_F(SandBagTest, ATargetDestroyedInFlightEndsTheFlightWhereTheBagIs) {
  bag->StartMove(*target, 0);
  Step(0.2f);
  // Taken before the target goes. The bag in flight has no parent, so destroying the target does
  // not take the bag along, and one more frame must leave it at this point.
  const Vector3 at = bag->transform().position();
  Object::DestroyImmediate(target.Get());
  Step(0.2f);
  EXPECT_FALSE(bag->mStartMove);
  ExpectNear(bag->transform().position(), at);
}

class SandGrooveTest : public RuntimeTest {
 protected:
  // The groove is parented first and then given a world position, so the place passed in holds
  // whatever the parent's transform is.
  SandGroove& AddGroove(GameObject& parent, const std::string& name, Vector3 at) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetParent(&parent.transform(), false);
    go.transform().SetPosition(at);
    return go.AddComponent<SandGroove>();
  }
  SandBag& NewBag() { return GameObject::Create("Bag").AddComponent<SandBag>(); }
};

TEST_F(SandGrooveTest, GrooveTopRisesOneLayerPerBag) {
  GameObject& root = GameObject::Create("Root");
  SandGroove& groove = AddGroove(root, "A", {1, 2, 3});
  ExpectNear(groove.GetSandBagPos(), {1, 2, 3});
  for (int i = 0; i < 5; ++i) groove.AddSandBag(NewBag());
  // Five bags lift the top from 2 to 2.6, which is 0.12 for each bag.
  ExpectNear(groove.GetSandBagPos(), {1, 2.6f, 3});
}

TEST_F(SandGrooveTest, ManagerDealsInTurnAndRefusesWhenFull) {
  GameObject& root = GameObject::Create("Manager");
  SandGrooveManager& manager = root.AddComponent<SandGrooveManager>();
  // Has to be set before Init, which works out the room from it: 3 layers in 2 active grooves make
  // 6. Counting the hidden groove would give 9.
  manager.mSandBaglayerCount = 3;
  SandGroove& a = AddGroove(root, "A", {});
  SandGroove& b = AddGroove(root, "B", {});
  AddGroove(root, "Hidden", {}).gameObject().SetActive(false);
  GameObject& race = GameObject::Create("Race_01");
  // The player has to exist before Init, since that is where the manager looks for it.
  Player& player = race.AddComponent<Player>();
  manager.Init();
  EXPECT_EQ(manager.mPlayer, &player);
  ASSERT_EQ(manager.mCanContainSandBagCount, 6) << "inactive grooves are not collected";

  std::vector<SandGroove*> dealt;
  for (int i = 0; i < 6; ++i) {
    const auto [accepted, groove] = manager.AddSandBag(NewBag());
    EXPECT_TRUE(accepted);
    dealt.push_back(groove);
  }
  // Each bag goes to the groove after the one that got the last, so the two grooves fill evenly to
  // 3 bags each.
  EXPECT_EQ(dealt, (std::vector<SandGroove*>{&a, &b, &a, &b, &a, &b}));
  SandBag& seventh = NewBag();
  EXPECT_EQ(manager.AddSandBag(seventh), std::make_pair(false, static_cast<SandGroove*>(nullptr)));
  EXPECT_EQ(a.mSandBags.size(), 3u);
  EXPECT_EQ(b.mSandBags.size(), 3u);
  // Six bags are three full turns, which brings the first groove back to the front. A refusal that
  // still moved the turn on would leave the second one there.
  EXPECT_EQ(manager.mSandGrooves.front(), &a) << "a refusal changes nothing";
}

// The modules and the shipped content: the pools made at start, and the demo
// scene throwing bags until its grooves are full.
class SandBagSceneTest : public ::testing::Test {
 protected:
  // Reads the shipped assets but sends saved data to a temporary folder, so a run neither depends
  // on an earlier save nor leaves one behind.
  SandBagSceneTest() {
    const auto assets = std::filesystem::path(BASTION_SOURCE_DIR) / "assets";
    Application::SetDataPath(assets);
    RuntimeOptions options;
    options.assetsFolder = assets;
    options.dataFolder = data.path();
    runtime = std::make_unique<Runtime>(options);
  }

  // Members are destroyed in reverse order, so the runtime goes first, while the data folder and
  // the console capture still exist.
  TempFolder data;
  ConsoleCapture console;
  std::unique_ptr<Runtime> runtime;
};

TEST_F(SandBagSceneTest, EffectPoolsAreReadyFromStart) {
  // The modules must be started before Get asks for one of them.
  GameModules::Start();
  EffectControl& effects = ModuleBase::Get<EffectControl>();
  ASSERT_TRUE(effects.mEffectRoot);
  EXPECT_EQ(effects.mEffectRoot->name(), "effectRoot");
  ASSERT_TRUE(effects.mPoolManager);
  for (const char* pool : {EffectControl::SAND_BAG, EffectControl::FOLLOWER}) {
    ASSERT_TRUE(effects.mPoolManager->ContainsPool(pool)) << pool;
    // Each pool holds 30 instances before anything has been spawned, below its limit of 50.
    EXPECT_EQ(effects.mPoolManager->assetPools.at(pool)->instAssets.size(), 30u) << pool;
    EXPECT_EQ(effects.mPoolManager->assetPools.at(pool)->maxSize, 50) << pool;
  }
  GameObject* spawned = effects.SpawnSandBag({1, 2, 3}, Quaternion::identity);
  ASSERT_NE(spawned, nullptr);
  EXPECT_NE(spawned->GetComponent<SandBag>(), nullptr);
  ExpectNear(spawned->transform().position(), {1, 2, 3});
  effects.UnSpawnGo(spawned, 0);
  // Handing back null must pass without an error, which the error count at the end checks.
  effects.UnSpawnGo(nullptr, 0);
  // The count is 30 again after the round trip: no instance is lost and no extra one stays behind.
  EXPECT_EQ(effects.mPoolManager->assetPools.at(EffectControl::SAND_BAG)->instAssets.size(), 30u);
  EXPECT_EQ(console.Count(LogChannel::Error), 0);
}

TEST_F(SandBagSceneTest, TheSandBagSceneFillsEveryGroove) {
  SceneManager::LoadScene("SandBags");
  GameModules::Start();
  // Long enough for every throw and for the last bag's flight of 1.2 s, as a bag still in the air
  // would fail the checks below.
  runtime->RunFor(8);
  const SandBagDemo& demo = *GameObject::Find("SandBagDemo")->GetComponent<SandBagDemo>();
  const SandGrooveManager& manager = *demo.mManager;
  EXPECT_TRUE(demo.mDone);
  // This is the room still left, which falls as bags are dealt, so 0 means full. The 12 bags
  // thrown fill 3 grooves with 4 each.
  EXPECT_EQ(manager.mCanContainSandBagCount, 0);
  EXPECT_EQ(demo.mThrown, 12);
  for (const Ref<SandGroove>& groove : manager.mSandGrooves) {
    ASSERT_EQ(groove->mSandBags.size(), 4u);
    const Ref<SandBag>& top = groove->mSandBags.back();
    EXPECT_FALSE(top->mStartMove);
    EXPECT_EQ(top->transform().parent(), &groove->transform());
    // The top bag must rest exactly where the groove now reports its top.
    ExpectNear(top->transform().position(), groove->GetSandBagPos());
  }
  EXPECT_EQ(console.Count(LogChannel::Error), 0);
}

}  // namespace
