/*
 * Plays whole levels on the small test content and checks what the director does between them. A
 * test loads its own level table, starts the level and kills wave after wave; the last kill sets
 * the time scale to 0, and NextLevel or ResetCuttlevel sets it going again. The parameterised
 * suite covers the order of waves and bosses, and the other tests cover replay, moving on, missing
 * records, defeat and the generated table. Tests that look at warriors or go on to another level
 * call WaitForSquad before StartLevel.
 */
#include <gtest/gtest.h>

#include "game/units/Bastion.h"
#include "platform/core/Time.h"
#include "tests/game/battle/BattleFixture.h"

namespace {

struct Spawn {
  int count;
  int bosses;  // how many of them are of the boss kind
};

// Pairs the batches as authored with the spawns expected from them. The two lists differ in length
// when a batch is empty or holds several waves.
struct WaveCase {
  const char* name;
  std::vector<std::string> batches;
  std::vector<Spawn> spawns;  // wave by wave, each killed before the next
};

class WaveSequenceTest : public BattleTest, public ::testing::WithParamInterface<WaveCase> {};

TEST_P(WaveSequenceTest, SpawnsEachWaveWhenThePreviousIsKilledThenWins) {
  LoadBattle({LevelJson(1, 1, GetParam().batches)});
  StartLevel();
  int wave = 0;
  for (const Spawn& expected : GetParam().spawns) {
    // A wrong count stops the test here, because the later waves would be compared with the wrong
    // entries.
    ASSERT_EQ(enemies().size(), static_cast<std::size_t>(expected.count)) << "wave " << wave;
    EXPECT_EQ(CountBosses(), expected.bosses) << "wave " << wave;
    EXPECT_EQ(Time::timeScale, 1) << "wave " << wave;
    KillWave();
    ++wave;
  }
  EXPECT_TRUE(enemies().empty());
  EXPECT_EQ(Time::timeScale, 0) << "the last kill wins the level";
  EXPECT_FALSE(director().isStop);
  // After the win the batch position is back at 0 and no batch is current, so the same record can
  // be played again from its start.
  EXPECT_EQ(director().levelData->batchP, 0);
  EXPECT_EQ(director().levelData->batch, nullptr);
}

// Boss batches follow two separate rules. Any batch with a boss set spawns one unit per wave, and
// only index 4 turns its first wave into the boss. So {1} with boss 12 at index 2 gives one
// ordinary enemy, {1, 0}, while {5, 5, 5} at index 4 gives {1, 1}, {1, 0}, {1, 0}. Ordinary
// batches with an empty wave list are skipped, which can leave the boss as the first spawn of a
// level.
INSTANTIATE_TEST_SUITE_P(
    Levels, WaveSequenceTest,
    ::testing::Values(
        WaveCase{"FiveBatchesOpenTheFifthWithTheBoss",
                 {BattleTest::Waves({3, 2}), BattleTest::Waves({4}), BattleTest::Waves({2}), BattleTest::Waves({1}),
                  BattleTest::Waves({1}, 12)},
                 {{3, 0}, {2, 0}, {4, 0}, {2, 0}, {1, 0}, {1, 1}}},
        WaveCase{"OnlyTheBatchWithIndexFourOpensWithTheBoss",
                 {BattleTest::Waves({3, 2}), BattleTest::Waves({4}), BattleTest::Waves({1}, 12)},
                 {{3, 0}, {2, 0}, {4, 0}, {1, 0}}},
        WaveCase{"EveryWaveOfABossBatchIsASingleEnemy",
                 {BattleTest::Waves({1}), BattleTest::Waves({1}), BattleTest::Waves({1}), BattleTest::Waves({1}),
                  BattleTest::Waves({5, 5, 5}, 12)},
                 {{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 0}, {1, 0}}},
        WaveCase{"OrdinaryBatchesWithoutWavesArePassedOver",
                 {BattleTest::Waves({}), BattleTest::Waves({2}), BattleTest::Waves({}), BattleTest::Waves({1})},
                 {{2, 0}, {1, 0}}},
        WaveCase{"AGeneratedFirstLevelPlaysOnlyItsBoss",
                 {BattleTest::Waves({}), BattleTest::Waves({}), BattleTest::Waves({}), BattleTest::Waves({}),
                  BattleTest::Waves({1}, 12)},
                 {{1, 1}}}),
    [](const ::testing::TestParamInfo<WaveCase>& info) { return std::string(info.param.name); });

using LevelFlowTest = BattleTest;

TEST_F(LevelFlowTest, EnemyCountCountsABossBatchAsWritten) {
  LoadBattle({LevelJson(1, 1, {Waves({3, 2}), Waves({4}), Waves({5}, 12)})});
  StartLevel();
  // The sum of the written numbers, 3 + 2 + 4 + 5 = 14, although the boss batch spawns a single
  // enemy for its 5.
  EXPECT_EQ(director().EnemyCount, 14);
  EXPECT_EQ(director().Level, 1);
  // The announcement of a batch and wave goes to the Error channel, so a started level has entries
  // there even when nothing failed.
  EXPECT_EQ(console.Count(LogChannel::Error, "开启第1批 1波"), 1);
}

TEST_F(LevelFlowTest, AKindWithoutTemplateSpawnsNothingAndTheLevelGoesOn) {
  // Enemy1 (6) has no template; the boss has one.
  LoadBattle({LevelJson(1, 1, {Waves({2}), Waves({2}), Waves({2}), Waves({2}), Waves({1}, 12)}, 6)});
  StartLevel();
  // Four waves of the missing kind report at least one error each. The director then passes over
  // them within the start call, which leaves the boss as the sole enemy.
  EXPECT_GE(Errors("has no template for kind 6"), 4);
  ASSERT_EQ(enemies().size(), 1u);
  EXPECT_EQ(CountBosses(), 1);
  KillWave();
  EXPECT_EQ(Time::timeScale, 0) << "won";
}

TEST_F(LevelFlowTest, ReplayRestoresTheBastionRebuildsTheSquadAndSpawnsTheFirstWaveAgain) {
  LoadBattle({LevelJson(1, 3, {Waves({2, 3})})});
  WaitForSquad();
  StartLevel();
  KillWave();
  ASSERT_EQ(enemies().size(), 3u) << "second wave";
  const Ref<GameObject> environment = director().Currscene;
  // Taken after the two kills of the first wave have been paid. The three enemies still standing
  // are cleared by the replay, and the gold must not change through that.
  const int goldBefore = director().PlayerData.gold;
  director().bastion->Damege_atk(nullptr, 1000);
  ASSERT_TRUE(director().isStop);
  ASSERT_EQ(Time::timeScale, 0);

  director().ResetCuttlevel();
  EXPECT_FALSE(director().isStop);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_EQ(director().Level, 1);
  EXPECT_EQ(director().bastion->CurrHp, director().bastion->Hp);
  EXPECT_EQ(director().bastion->Hp, 100) << "level 1: 100 x (1 + 0)";
  EXPECT_EQ(enemies().size(), 2u) << "the first wave again";
  EXPECT_EQ(director().EnemyManager_->killCount, 0);
  EXPECT_EQ(director().PlayerData.gold, goldBefore) << "replay kills pay nothing";
  EXPECT_EQ(director().Currscene, environment) << "same environment";
  WaitForSquad();
  EXPECT_EQ(players().size(), 3u);
}

TEST_F(LevelFlowTest, NextLevelBuildsTheNextEnvironmentBastionAndSquad) {
  // The second record differs from the first in squad size, wave size and bastion kind, so each
  // part shows whether it was rebuilt from the new record.
  LoadBattle({LevelJson(1, 2, {Waves({1})}), LevelJson(2, 4, {Waves({3})}, 5, 11, 1),
              LevelJson(3, 1, {Waves({1})})});
  EXPECT_EQ(director().Currscene->name(), "Env0(Clone)");
  EXPECT_EQ(director().mBastionGo->name(), "Bastion(Clone)");
  WaitForSquad();
  StartLevel();
  EXPECT_EQ(director().Currscene->name(), "Env0(Clone)") << "the play button loads nothing";
  KillWave();
  ASSERT_EQ(Time::timeScale, 0);

  director().NextLevel(true, true);
  EXPECT_EQ(director().Level, 2);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_EQ(director().Currscene->name(), "Env1(Clone)");
  EXPECT_EQ(director().mBastionGo->name(), "Bastion2(Clone)");
  EXPECT_EQ(director().mBastionGo->transform().parent(), &director().showbastion->transform());
  EXPECT_EQ(director().bastion->Hp, 200) << "level 2: 100 x (1 + 1)";
  EXPECT_EQ(enemies().size(), 3u);
  EXPECT_FALSE(Enemy::mStart);
  WaitForSquad();
  EXPECT_EQ(players().size(), 4u);

  KillWave();
  director().NextLevel(true, true);
  // Two environments serve three levels: the third has index 2, and 2 % 2 = 0 brings back the
  // first one.
  EXPECT_EQ(director().Currscene->name(), "Env0(Clone)") << "environments are used in turn";
}

TEST_F(LevelFlowTest, PastTheLastAuthoredLevelTheGameGoesOn) {
  LoadBattle({LevelJson(1, 1, {Waves({2})})});
  WaitForSquad();
  StartLevel();
  KillWave();
  director().NextLevel(true, true);
  EXPECT_EQ(director().Level, 2);
  ASSERT_NE(director().levelData, nullptr);
  EXPECT_EQ(director().levelData->LevelID, 1);
  EXPECT_EQ(enemies().size(), 2u);
  // Bastion strength follows the level reached, not the record played: level 2 on record 1 gives
  // 100 x (1 + 1) = 200.
  EXPECT_EQ(director().bastion->Hp, 200);
  EXPECT_GE(console.Count(LogChannel::Warning, "no level record 2"), 1);
}

TEST_F(LevelFlowTest, AGapInTheTablePlaysTheNearestRecordBelow) {
  // Level 2 lies between two records. The one below is chosen, which the two enemies show, as
  // record 3 would spawn four.
  LoadBattle({LevelJson(1, 1, {Waves({2})}), LevelJson(3, 1, {Waves({4})})});
  WaitForSquad();
  StartLevel();
  KillWave();
  director().NextLevel(true, true);
  EXPECT_EQ(director().Level, 2);
  ASSERT_NE(director().levelData, nullptr);
  EXPECT_EQ(director().levelData->LevelID, 1);
  EXPECT_EQ(enemies().size(), 2u);
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_GE(console.Count(LogChannel::Warning, "no level record 2: playing the record of level 1"), 1);
}

TEST_F(LevelFlowTest, AfterADefeatNothingIsSteppedAfterAVictoryUnitsStillAre) {
  LoadBattle({LevelJson(1, 1, {Waves({2}), Waves({1})})});
  WaitForSquad();
  StartLevel();
  Enemy& enemy = *enemies()[0];
  // Gives the enemy a heading that a step would overwrite, so an unchanged angle means the enemy
  // was not stepped.
  const auto turnAway = [&] { enemy.transform().SetRotation(Quaternion::Euler(0, 123, 0)); };

  director().GameOver(true);
  turnAway();
  runtime->Step();
  EXPECT_NE(enemy.transform().eulerAngles().y, 123) << "won: enemies are stepped (they face the bastion)";

  director().GameOver(false);
  turnAway();
  runtime->RunFrames(3);
  // The tolerance absorbs the rounding of the way from Euler angles to a quaternion and back.
  EXPECT_NEAR(enemy.transform().eulerAngles().y, 123, 1e-3) << "lost: nothing is stepped";
}

TEST_F(LevelFlowTest, CreateLevelDataGeneratesTheDefaultTable) {
  LoadBattle({LevelJson(1, 1, {Waves({1})})});
  director().GameProfile->LevelCount = 3;
  director().CreateLevelData();
  // The loaded table had one record. Three now means the generated table replaced it; appending
  // would give four.
  ASSERT_EQ(director().levelDatas.size(), 3u);
  const PlayerManager::LevelData& third = director().levelDatas[2];
  EXPECT_EQ(third.name, "关卡 3");
  EXPECT_EQ(third.LevelID, 3);
  ASSERT_EQ(third.batchData.size(), 5u);
  EXPECT_EQ(third.batchData[0].name, "批次 1");
  EXPECT_EQ(third.batchData[3].waves, (std::vector<int>{2, 2}));
  EXPECT_EQ(third.batchData[4].waves, (std::vector<int>{1}));
  EXPECT_EQ(third.batchData[4].boss, 12);
  EXPECT_TRUE(director().levelDatas[0].batchData[0].waves.empty());
  EXPECT_EQ(Errors("数据创建完成"), 1);
}

}  // namespace
