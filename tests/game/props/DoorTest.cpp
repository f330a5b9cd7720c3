/*
 * Sends enemies, warriors and plain bodies through doors and checks the live enemies, the kills,
 * the gold and the mark left on whoever crossed. A crossing test starts a wave or a level, places
 * a gate away from the enemies and moves a body into it. The parameterized suite holds the
 * arithmetic of the door types; the single tests cover who sets a door off and what a killing door
 * does to the wave and the level. The last test turns to the manager that collects doors and hides
 * them.
 */
#include <gtest/gtest.h>

#include "game/props/DoorManager.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/props/PropsFixture.h"

namespace {

using Type = Door::DoorType;
const Vector3 kGateAt{20, 0, 0};  // well away from the wave's rings at (0, 0, 17)
const Vector3 kSecondGateAt{-20, 0, 0};

struct Crossing {
  const char* what;
  Type type;
  float count;
  int wave;
  int after;  // live enemies once the first enemy of the wave has crossed
};

// GoogleTest finds this function through the namespace of Crossing and prints the phrase for a
// failing case instead of the struct's raw bytes.
void PrintTo(const Crossing& c, std::ostream* out) { *out << c.what; }

class DoorCrossingTest : public PropsTest, public ::testing::WithParamInterface<Crossing> {};

TEST_P(DoorCrossingTest, ChangesTheEnemyCount) {
  const Crossing& c = GetParam();
  StartWave(c.wave);
  Door& gate = Gate(c.type, c.count, kGateAt);
  // Read just before the crossing, so the difference below holds only what the gate's kills paid.
  const int gold = director().PlayerData.gold;
  MoveInto(*enemies()[0], gate.gameObject());
  EXPECT_EQ(static_cast<int>(enemies().size()), c.after);
  // A wave that grew gives a negative difference, such as 1 - 6, and counts as no kills. Seven
  // enemies brought down to 4 are 3 kills, worth 30 gold.
  const int killed = std::max(0, c.wave - c.after);
  EXPECT_EQ(director().EnemyManager_->killCount, killed);
  EXPECT_EQ(director().PlayerData.gold - gold, 10 * killed) << "gate kills pay like any other";
  if (c.after > c.wave) {
    EXPECT_EQ(CountMarked(), c.after - c.wave + 1) << "the new ones and the crossing one";
  }
}

// The fraction is cut after the multiplication: 3 * 0.5 = 1.5 adds 1 and makes 4, while 7 * 0.5 =
// 3.5 kills 3 and leaves 4. The count 3e9 does not fit a 32-bit int, yet the door still has to
// kill just the two enemies there are.
INSTANTIATE_TEST_SUITE_P(
    Gates, DoorCrossingTest,
    ::testing::Values(Crossing{"add 5", Type::Add, 5, 1, 6}, Crossing{"add 5.9 acts as 5", Type::Add, 5.9f, 1, 6},
                      Crossing{"a negative add adds nothing", Type::Add, -3, 2, 2},
                      Crossing{"decrease 3", Type::Decrease, 3, 5, 2},
                      Crossing{"multiple 2 with 7 adds 7", Type::Multiple, 2, 7, 14},
                      Crossing{"multiple 1.5 with 3 adds floor 1.5", Type::Multiple, 1.5f, 3, 4},
                      Crossing{"multiple 0.5 with 7 kills floor 3.5", Type::Multiple, 0.5f, 7, 4},
                      Crossing{"multiple exactly 1 kills none", Type::Multiple, 1, 7, 7},
                      Crossing{"a wild count does not overflow", Type::Decrease, 3e9f, 2, 0},
                      Crossing{"an unknown type does nothing", static_cast<Type>(7), 5, 3, 3}));

using DoorTest = PropsTest;

// The mark sits on the enemy, not on the door. The count goes from 2 to 4 at the first gate, stays
// at 4 for the marked runner and for an enemy the gate made, and reaches 7 when the unmarked one
// crosses the gate that adds 3.
TEST_F(DoorTest, AnEnemySetsOffOnlyTheFirstDoorAndTheOnesADoorMadeSetOffNone) {
  StartWave(2);
  Door& first = Gate(Type::Add, 2, kGateAt);
  Door& second = Gate(Type::Add, 3, kSecondGateAt);
  const Ref<Enemy> runner = enemies()[0];
  MoveInto(*runner, first.gameObject());
  ASSERT_EQ(enemies().size(), 4u);
  EXPECT_TRUE(runner->mTriggerDoor);

  MoveInto(*runner, second.gameObject());
  EXPECT_EQ(enemies().size(), 4u) << "the second door is passed without effect";
  const Ref<Enemy> made = enemies().back();
  ASSERT_TRUE(made->mTriggerDoor);
  MoveInto(*made, second.gameObject());
  EXPECT_EQ(enemies().size(), 4u) << "an enemy a door created sets off none";

  MoveInto(*enemies()[1], second.gameObject());
  EXPECT_EQ(enemies().size(), 7u) << "an unmarked wave enemy still does";
}

TEST_F(DoorTest, WarriorsAndOtherBodiesPassWithoutEffect) {
  StartWave(2, 1);
  // A tripling gate makes a wrong trigger plain: either body setting it off would turn the 2
  // enemies into 6.
  Door& gate = Gate(Type::Multiple, 3, kGateAt);
  Player& warrior = *players()[0];
  MoveInto(warrior, gate.gameObject());
  GameObject& crate = GameObject::Create("Crate");
  crate.AddComponent<Rigidbody>().isKinematic = true;
  crate.AddComponent<BoxCollider>();
  // Begins like the real tag without being equal to it, so a check of the prefix alone would take
  // the crate for an enemy.
  crate.SetTag("Enemy0");
  MoveInto(crate.transform(), gate.gameObject());
  EXPECT_EQ(enemies().size(), 2u);
  EXPECT_EQ(warrior.CurrHp, warrior.Hp);
}

TEST_F(DoorTest, MultipleCountsEveryLiveEnemyOnTheField) {
  StartWave(23);
  Door& gate = Gate(Type::Multiple, 2, kGateAt);
  // Puts two enemies at (23, 0, 3) and (26, 0, 3), close to the gate. With the crossing one that
  // makes 3 nearby, so a door counting only its surroundings would add 3 instead of 23.
  for (int i = 1; i < 3; ++i) enemies()[i]->transform().SetPosition(kGateAt + Vector3{3.0f * i, 0, 3});
  MoveInto(*enemies()[0], gate.gameObject());
  EXPECT_EQ(enemies().size(), 46u) << "3 near the door, 20 elsewhere: 23 added";
}

TEST_F(DoorTest, DecreasePastTheLiveEnemiesKillsThemAllAndTheBattleMovesOn) {
  // Waves of 2 and 4 against a decrease of 3: two blows empty the first wave, the second wave
  // arrives, and the blow left over kills one of its four, so 3 remain.
  LoadBattle({LevelJson(1, 0, {Waves({2}), Waves({4})})});
  StartLevel();
  Door& gate = Gate(Type::Decrease, 3, kGateAt);
  MoveInto(*enemies()[0], gate.gameObject());
  EXPECT_EQ(director().EnemyManager_->killCount, 3) << "both, then the first of the next wave";
  EXPECT_EQ(enemies().size(), 3u);
  EXPECT_EQ(director().levelData()->batchP, 1);
}

TEST_F(DoorTest, DecreaseThatEmptiesTheLastWaveWinsTheLevel) {
  StartWave(3);
  // Ten blows meet only three enemies. The kill count has to stop at 3, and with no wave left to
  // follow, batch() returns null.
  Door& gate = Gate(Type::Decrease, 10, kGateAt);
  MoveInto(*enemies()[0], gate.gameObject());
  EXPECT_TRUE(enemies().empty());
  EXPECT_EQ(director().EnemyManager_->killCount, 3);
  EXPECT_EQ(Time::timeScale, 0) << "the level is over";
  EXPECT_EQ(director().levelData()->batch(), nullptr);
}

TEST_F(DoorTest, AToughEnemyNearestTheDoorTakesEveryBlowOfADecrease) {
  StartWave(3);
  Enemy& tough = *enemies()[0];
  // One blow takes 10000 health: three of them bring 35000 down to 5000. The tough enemy survives
  // each blow and stays nearest, so no blow passes on to the others.
  Toughen(tough, 35000);
  Door& gate = Gate(Type::Decrease, 3, kGateAt);
  MoveInto(tough, gate.gameObject());
  EXPECT_EQ(tough.CurrHp, 5000);
  EXPECT_EQ(enemies().size(), 3u) << "the others are untouched";
  EXPECT_TRUE(tough.mTriggerDoor);
}

TEST_F(DoorTest, TheCrossingEnemyIsMarkedEvenWhenTheDoorKilledIt) {
  StartWave(2);
  Door& gate = Gate(Type::Decrease, 1, kGateAt);
  // Held as a Ref because the crossing kills this enemy and takes it off the live list; the Ref
  // can still be asked afterwards whether the object exists.
  const Ref<Enemy> runner = enemies()[0];
  MoveInto(*runner, gate.gameObject());
  ASSERT_TRUE(runner) << "dead enemies linger, deactivated, for 2 s";
  EXPECT_EQ(runner->CurrHp, 0);
  EXPECT_TRUE(runner->mTriggerDoor);
  EXPECT_EQ(enemies().size(), 1u);
}

TEST_F(DoorTest, ABodyTaggedEnemyWithoutAnEnemyComponentIsReported) {
  StartWave(1);
  Door& gate = Gate(Type::Add, 5, kGateAt);
  GameObject& impostor = GameObject::Create("Impostor");
  // Carries the very tag of an enemy but no Enemy component, so the gate has nothing to mark: it
  // adds none of its 5 and logs one error naming the object.
  impostor.SetTag("Enemy");
  impostor.AddComponent<Rigidbody>().isKinematic = true;
  impostor.AddComponent<BoxCollider>();
  MoveInto(impostor.transform(), gate.gameObject());
  EXPECT_EQ(enemies().size(), 1u);
  EXPECT_EQ(Errors("Impostor"), 1);
}

TEST_F(DoorTest, TheManagerCollectsTheActiveDoorsBelowItAndHidesThem) {
  GameObject& root = GameObject::Create("Doors");
  Door& open = Gate(Type::Add, 1, kGateAt);
  Door& shut = Gate(Type::Add, 1, kSecondGateAt);
  open.transform().SetParent(&root.transform());
  shut.transform().SetParent(&root.transform());
  // Switched off before the manager runs its first frame, so only the open door is collected.
  shut.gameObject().SetActive(false);
  DoorManager& manager = root.AddComponent<DoorManager>();
  runtime->Step();
  ASSERT_EQ(manager.mDoors.size(), 1u);
  EXPECT_EQ(manager.mDoors[0], &open);
  manager.HideAllDoor();
  EXPECT_FALSE(open.gameObject().activeSelf());
}

}  // namespace
