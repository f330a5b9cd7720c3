/*
 * Checks how the squad is built, sent to its places, healed, replaced and lost. LoadBattle starts
 * a level whose warriors appear one by one over time, so most tests call WaitForSquad before they
 * touch players(). Commit then stands in for the touch input and hands markers to Move, which
 * gives the warriors their NavigationPos and MoveDir. Once all have arrived, the static
 * Enemy::mStart turns true and the enemies march.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/ui/CameraFollow.h"
#include "game/ui/TouchMove.h"
#include "game/units/UIHpManager.h"
#include "platform/core/SceneManager.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/core/Time.h"
#include "tests/game/battle/BattleFixture.h"

namespace {

class WarriorManagerTest : public BattleTest {
 protected:
  // Markers along x at z = 5, as a committed path would leave them.
  std::vector<Ref<GameObject>> Markers(int count) {
    // The integer division centres the row on x = 0: three markers stand at -4, 0 and 4. An even
    // count leans to the left, so four stand at -8, -4, 0 and 4.
    std::vector<Ref<GameObject>> markers;
    for (int i = 0; i < count; ++i) {
      GameObject& marker = GameObject::Create("Marker");
      marker.transform().SetPosition({4.0f * static_cast<float>(i - count / 2), 0, 5});
      markers.emplace_back(marker);
    }
    return markers;
  }
  // The direction and length TouchMove hands over with the markers.
  void Commit(const std::vector<Ref<GameObject>>& markers) {
    // The direction runs from the bastion to the mean of the markers with the height dropped. For
    // three markers the mean is (0, 0, 5) and the bastion is at z = -10, so it is (0, 0, 15) with
    // length 15. The list must not be empty, as the mean divides by its size.
    Vector3 mean;
    for (const Ref<GameObject>& m : markers) mean += m->transform().position();
    mean = mean / static_cast<float>(markers.size());
    const Vector3 b = director().Bastion->transform().position();
    const Vector3 nor{mean.x - b.x, 0, mean.z - b.z};
    director().WarriorManager_->Move(markers, nor, nor.magnitude());
  }
  [[nodiscard]] bool AllArrived() const {
    // True for an empty squad as well, so callers need warriors in place before this says
    // anything.
    for (const Ref<Player>& p : players())
      if (!p->mArriveTarget) return false;
    return true;
  }
};

TEST_F(WarriorManagerTest, ASquadIsBuiltOneWarriorEveryTenthOfASecondThenTheInputUnlocks) {
  LoadBattle({LevelJson(1, 5, {Waves({1})})});
  TouchMove& input = *director().mTouchMove;
  // Locked by hand, so that the moment the finished build unlocks it can be measured.
  input.HasSet = true;
  const float start = Time::time;
  float fifth = -1, unlocked = -1;
  // Gives up after 2 s of game time. A moment that was not reached stays at -1 and fails the
  // checks below.
  while (unlocked < 0 && Time::time - start < 2) {
    runtime->Step();
    if (fifth < 0 && players().size() == 5) fifth = Time::time - start;
    if (!input.HasSet) unlocked = Time::time - start;
  }
  const float frame = 1.0f / 60;
  // Five warriors at 0.1 s apart end at 0.5 s, and the unlock takes one more interval, 0.6 s. Both
  // may be late or early by one frame, since they can be seen only at frame ends.
  EXPECT_NEAR(fifth, 0.5f, frame + 1e-4f);
  EXPECT_NEAR(unlocked, 0.6f, frame + 1e-4f);
  EXPECT_EQ(console.Count(LogChannel::Error, "players.count5"), 1);
  // The ring: radius 5 around the bastion's ground point, warrior 0 toward the
  // origin, every warrior facing outward.
  const Vector3 ground{0, 0, -10};
  for (std::size_t i = 0; i < players().size(); ++i) {
    const Transform& t = players()[i]->transform();
    EXPECT_NEAR(Vector3::Distance(t.position(), ground), 5, 1e-4f) << i;
    EXPECT_NEAR(Vector3::Dot(t.forward(), Vector3::Normalize(t.position() - ground)), 1, 1e-4f) << i;
    EXPECT_EQ(players()[i]->rotate, t.localEulerAngles());
  }
  EXPECT_EQ(players()[0]->transform().position(), Vector3(0, 0, -5));
}

TEST_F(WarriorManagerTest, OneMarkerMovesTheSquadAsABlock) {
  LoadBattle({LevelJson(1, 4, {Waves({1})})});
  WaitForSquad();
  std::vector<Vector3> before;
  // Taken before Commit, because the goals are worked out from where the warriors stand at that
  // moment.
  for (const Ref<Player>& p : players()) before.push_back(p->transform().position());
  GameObject& marker = GameObject::Create("Marker");
  marker.transform().SetPosition({3, 0, 2});
  Commit({marker});
  // The block moves by the way from the bastion's ground point to the marker, here (3, 0, 12).
  // Warrior 0 at (0, 0, -5) is thus sent to (3, 0, 7), and the ring keeps its shape.
  const Vector3 shift = Vector3{3, 0, 2} - Vector3{0, 0, -10};
  for (std::size_t i = 0; i < players().size(); ++i) {
    ASSERT_TRUE(players()[i]->NavigationPos);
    EXPECT_EQ(players()[i]->NavigationPos->name(), "pos");
    EXPECT_EQ(players()[i]->NavigationPos->transform().position(), before[i] + shift);
    EXPECT_EQ(players()[i]->MoveDir, 1) << "SortingDensity";
  }
}

TEST_F(WarriorManagerTest, ThreeMarkersAndEightMeleeWarriorsFormChains) {
  LoadBattle({LevelJson(1, 8, {Waves({1})})});
  WaitForSquad();
  const auto markers = Markers(3);
  Commit(markers);
  // The first three walk right up to a marker, within 0.2.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(players()[i]->NavigationPos, markers[i]) << i;
    EXPECT_FLOAT_EQ(players()[i]->MoveDir, 0.2f);
  }
  // The others follow the warrior three places ahead at distance 1, which makes one chain per
  // marker: 0, 3, 6 then 1, 4, 7 then 2, 5.
  for (int i = 3; i < 8; ++i) {
    EXPECT_EQ(players()[i]->NavigationPos, &players()[i - 3]->gameObject()) << i;
    EXPECT_EQ(players()[i]->MoveDir, 1);
  }
}

TEST_F(WarriorManagerTest, ThreeMarkersAndSevenRangedWarriorsFillRowsThenTheMiddle) {
  LoadBattle({LevelJson(1, 0, {Waves({1})})});
  WaitForSquad();
  // The level itself brings no melee warriors, so the squad is these seven ranged ones and nothing
  // else.
  director().WarriorManager_->CreationWarrior(MyEnemy::EnemyType::Player_ArtilleryCorps, 7);
  ASSERT_EQ(players().size(), 7u);
  const auto markers = Markers(3);
  Commit(markers);
  const Vector3 b{0, 0, -10};
  // A slot lies beyond its marker on the line from the bastion, 3 units per row. The middle marker
  // at (0, 0, 5) has row 1 at (0, 0, 8) and row 3 at (0, 0, 14).
  const auto slot = [&](int row, int marker) {
    const Vector3 m = markers[marker]->transform().position();
    return m + Vector3::Normalize(m - b) * (3.0f * static_cast<float>(row));
  };
  // Rows count from 1 and fill marker by marker: k = 4 is row 2 at the middle marker.
  for (int k = 0; k < 6; ++k) {
    ASSERT_TRUE(players()[k]->NavigationPos) << k;
    EXPECT_EQ(players()[k]->NavigationPos->name(), "Pos");
    EXPECT_EQ(players()[k]->NavigationPos->transform().position(), slot(k / 3 + 1, k % 3)) << k;
  }
  // One warrior is left over for the third row, and it takes the middle marker instead of the
  // first.
  EXPECT_EQ(players()[6]->NavigationPos->transform().position(), slot(3, 1)) << "the middle of the third row";
}

TEST_F(WarriorManagerTest, BonusWarriorsStandOnAnArcBesideTheBastion) {
  LoadBattle({LevelJson(1, 0, {Waves({1})})});
  WaitForSquad();
  director().WarriorManager_->CreationWarrior(MyEnemy::EnemyType::Player_ArtilleryCorps, 3);
  ASSERT_EQ(players().size(), 3u);
  for (const Ref<Player>& p : players()) {
    EXPECT_TRUE(p->Warrior.ISTheArtilleryCorps);
    EXPECT_FALSE(p->Warrior.ISshield);
    EXPECT_NEAR(Vector3::Distance(p->transform().position(), {0, 0, -10}), 2, 1e-4f);
  }
  const Vector3 a = players()[0]->transform().position() - Vector3{0, 0, -10};
  const Vector3 c = players()[1]->transform().position() - Vector3{0, 0, -10};
  // Neighbours stand 20 degrees apart, measured at the bastion's ground point, on an arc of radius
  // 2.
  EXPECT_NEAR(Vector3::Angle(a, c), 20, 1e-2f);
}

TEST_F(WarriorManagerTest, TheEnemiesMarchInTheFrameTheLastWarriorArrives) {
  LoadBattle({LevelJson(1, 3, {Waves({1})})});
  WaitForSquad();
  StartLevel();
  const auto markers = Markers(3);
  Commit(markers);
  bool marched = false;
  for (int frame = 0; frame < 300 && !marched; ++frame) {
    runtime->Step();
    // Compared in every frame, so a march that starts one frame too early or too late fails here.
    // The limit of 300 frames is 5 s.
    EXPECT_EQ(Enemy::mStart, AllArrived()) << "frame " << frame;
    marched = Enemy::mStart;
  }
  EXPECT_TRUE(marched);
  EXPECT_TRUE(director().mCameraFollow->mLerp) << "the camera glides to battle";
}

TEST_F(WarriorManagerTest, AWalkingTargetDestroyedBeforeArrivalStillLetsTheEnemiesMarch) {
  LoadBattle({LevelJson(1, 2, {Waves({1})})});
  WaitForSquad();
  StartLevel();
  GameObject& far = GameObject::Create("Marker");
  far.transform().SetPosition({0, 0, 60});  // more than 3 s of walking away
  Commit({far});
  // The goals lie 70 units away, from z = -10 to z = 60. The two runs enclose the 3 s mark: still
  // walking at 2.9 s, counted as arrived at 3.1 s though the goal was not reached.
  runtime->RunFor(2.9f);
  EXPECT_FALSE(Enemy::mStart);
  runtime->RunFor(0.2f);
  EXPECT_TRUE(AllArrived());
  EXPECT_TRUE(Enemy::mStart);
  const Vector3 stood = players()[0]->transform().position();
  runtime->RunFor(0.5f);
  EXPECT_EQ(players()[0]->transform().position(), stood) << "it stops where it was";
}

TEST_F(WarriorManagerTest, TheLastWarriorsDeathLosesTheLevelWithEnemiesLeft) {
  LoadBattle({LevelJson(1, 2, {Waves({3})})});
  WaitForSquad();
  StartLevel();
  players()[0]->Damege_atk(nullptr, 1000);
  // One death is no defeat while another warrior stands.
  EXPECT_FALSE(director().isStop);
  EXPECT_EQ(players().size(), 1u);
  players()[0]->Damege_atk(nullptr, 1000);
  EXPECT_TRUE(players().empty());
  EXPECT_TRUE(director().isStop);
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_EQ(enemies().size(), 3u);
}

TEST_F(WarriorManagerTest, HealingClampsAtFullHitPoints) {
  LoadBattle({LevelJson(1, 2, {Waves({1})})});
  WaitForSquad();
  // 80 + 50 would be 130 and is cut to 100, while 30 + 50 gives 80 and stays below the limit.
  players()[0]->CurrHp = 80;
  players()[1]->CurrHp = 30;
  director().WarriorManager_->Respondhealth(50);
  EXPECT_EQ(players()[0]->CurrHp, 100);
  EXPECT_EQ(players()[1]->CurrHp, 80);
}

TEST_F(WarriorManagerTest, TheHealingEffectShowsAtTheSquadsCentreOnRealTimeForThreeSeconds) {
  LoadBattle({LevelJson(1, 2, {Waves({1})})});
  WaitForSquad();
  const Vector3 centre = (players()[0]->transform().position() + players()[1]->transform().position()) / 2;
  // Healing by 0 changes no hit points but still shows the effect.
  director().WarriorManager_->Respondhealth(0);
  // The Ref turns empty when the object is destroyed, which is what the last check relies on.
  Ref<GameObject> effect = GameObject::Find("HealFx(Clone)");
  ASSERT_TRUE(effect);
  EXPECT_EQ(effect->transform().position(), centre);
  const ParticleSystem& sparks = *effect->transform().Find("Sparks")->gameObject().GetComponent<ParticleSystem>();
  // Either way of running on real time will do: the particle system's own flag or a
  // RealTimeParticle component beside it.
  bool realTime = sparks.useUnscaledTime;
  for (const auto& component : sparks.gameObject().components())
    realTime = realTime || component->ClassName() == "RealTimeParticle";
  EXPECT_TRUE(realTime);
  runtime->RunFor(3.1f);
  EXPECT_FALSE(effect);
}

TEST_F(WarriorManagerTest, ANewSquadTakesBackTheOldSquadsBars) {
  LoadBattle({LevelJson(1, 2, {Waves({1})})});
  WaitForSquad();
  UIHpManager& bars = *director().UIHpManager;
  // Includes the bastion's bars, so the check below looks at the difference and not at zero.
  const std::size_t inUse = bars.useList.size();
  // No frame runs after this call, so the two bars and the two old warriors in mCache are given
  // back at once, before the new squad has its first warrior.
  director().WarriorManager_->CreationWarrior(1);
  EXPECT_EQ(bars.useList.size(), inUse - 2);
  EXPECT_EQ(director().WarriorManager_->mCache.size(), 2u);
  EXPECT_FALSE(director().WarriorManager_->mCache[0]->gameObject().activeSelf());
}

}  // namespace

namespace {

TEST_F(WarriorManagerTest, ASquadStillBeingBuiltWhenItsSceneGoesAwayStopsQuietly) {
  LoadBattle({LevelJson(1, 5, {Waves({1})})});
  // With a warrior every 0.1 s, about two of the five exist by now and the build is still waiting
  // for the next.
  runtime->RunFor(0.25f);
  WriteAsset("scenes/Empty.scene.json", R"({"objects": []})");
  SceneManager::LoadScene("Empty");
  // Long enough for the remaining warriors, had the build gone on.
  runtime->RunFor(1);
  // Static, so it outlives the scene and has to be cleared when the scene's objects go.
  EXPECT_FALSE(PlayerManager::_Instantiate);
  EXPECT_EQ(GameObject::Find("Player_00(Clone)"), nullptr) << "no warrior cloned after the director went away";
  EXPECT_EQ(console.Count(LogChannel::Error, "players.count"), 0);
}

}  // namespace
