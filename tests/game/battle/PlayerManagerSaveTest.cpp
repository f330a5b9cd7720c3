/*
 * Checks how the player's record travels between the director and the "data" entry of Prefs. The
 * director reads the entry when the scene loads, so a test that needs an existing record writes it
 * before LoadBattle. Kills change the gold in memory alone; a pause, a quit or SaveData writes it
 * back.
 */
#include <gtest/gtest.h>

#include "game/battle/EnemyType.h"
#include "platform/storage/Prefs.h"
#include "tests/game/battle/BattleFixture.h"

namespace {

// Compared as text, so the order of the keys and the lack of spaces are part of what is checked.
constexpr const char* kFirstRun = R"({"Level":1,"warriors":[{"id":1,"count":5}],"gold":100})";

class SaveDataTest : public BattleTest {
 protected:
  // A level of one wave of five enemies worth 10 gold each, all killed.
  void EarnFifty() {
    LoadBattle({LevelJson(1, 1, {Waves({5})})});
    StartLevel();
    KillWave();
    // A failed ASSERT leaves this helper but not the test that called it. 100 at the start plus 5
    // x 10 makes 150.
    ASSERT_EQ(director().PlayerData.gold, 150);
  }
};

TEST_F(SaveDataTest, FirstRunStoresTheQuotedRecord) {
  LoadBattle({LevelJson(1, 1, {Waves({1})})});
  EXPECT_EQ(Prefs::GetString("data"), kFirstRun);
  EXPECT_EQ(director().PlayerData.gold, 100);
  EXPECT_EQ(director().ClassToJson(director().PlayerData), kFirstRun);
}

TEST_F(SaveDataTest, GoldIsStoredWhenSentToTheBackground) {
  EarnFifty();
  EXPECT_EQ(Prefs::GetString("data"), kFirstRun) << "nothing is saved at a kill";
  runtime->SetApplicationPause(true);
  EXPECT_EQ(Prefs::GetString("data"), R"({"Level":1,"warriors":[{"id":1,"count":5}],"gold":150})");
}

TEST_F(SaveDataTest, GoldIsStoredOnAnOrderlyQuitWithoutAPause) {
  EarnFifty();
  runtime->Quit();
  EXPECT_EQ(director().JsonToClass(Prefs::GetString("data")).gold, 150);
}

TEST_F(SaveDataTest, AStoredRecordIsReadBack) {
  Prefs::SetString("data", R"({"Level":1,"warriors":[{"id":1,"count":5}],"gold":720})");
  LoadBattle({LevelJson(1, 1, {Waves({1})})});
  EXPECT_EQ(director().PlayerData.gold, 720);
  ASSERT_EQ(director().PlayerData.warriors.size(), 1u);
  EXPECT_EQ(director().PlayerData.warriors[0].count, 5);
}

TEST_F(SaveDataTest, GoldSaturatesAtItsMaximumAndTheRecordStillReads) {
  // The start value is 47 below the largest 32-bit int, and five kills would add 50, so a plain
  // addition would overflow.
  Prefs::SetString("data", R"({"Level":1,"warriors":[{"id":1,"count":5}],"gold":2147483600})");
  LoadBattle({LevelJson(1, 1, {Waves({5})})});
  StartLevel();
  KillWave();
  EXPECT_EQ(director().PlayerData.gold, 2147483647);
  director().AddGold(10);
  EXPECT_EQ(director().PlayerData.gold, 2147483647);
  director().SaveData();
  EXPECT_EQ(director().JsonToClass(Prefs::GetString("data")).gold, 2147483647);
}

TEST_F(SaveDataTest, AnUnreadableRecordIsKeptAsideAndPlayStartsFromTheFirstRunRecord) {
  // Three ways to be unreadable: cut off text, an array in place of an object, and gold of the
  // wrong type.
  for (const char* broken : {"{\"gold\":", "[1, 2]", "{\"gold\":\"lots\"}"}) {
    Prefs::SetString("data", broken);
    // Without this the error count below would add up over the passes instead of being 1 in each.
    console.Clear();
    LoadBattle({LevelJson(1, 1, {Waves({1})})});
    EXPECT_EQ(director().PlayerData.gold, 100) << broken;
    EXPECT_EQ(Prefs::GetString("data.unreadable"), broken);
    EXPECT_EQ(Errors("cannot be read"), 1) << broken;
    director().SaveData();
    EXPECT_EQ(Prefs::GetString("data"), kFirstRun);
  }
}

TEST(EnemyTypeTest, MembersKeepTheirNumbersAndNames) {
  // Names and numbers do not run in step: 27 is Bastion1 but 32 is Bastion8. A number past the
  // last member gives an empty name.
  EXPECT_EQ(MyEnemy::ToString(MyEnemy::EnemyType(27)), "Bastion1");
  EXPECT_EQ(MyEnemy::ToString(MyEnemy::EnemyType::Player_ArtilleryCorps), "Player_ArtilleryCorps");
  EXPECT_EQ(static_cast<int>(MyEnemy::EnemyType::Enemy6), 23);
  EXPECT_EQ(MyEnemy::ToString(MyEnemy::EnemyType(32)), "Bastion8");
  EXPECT_EQ(MyEnemy::ToString(MyEnemy::EnemyType(33)), "");
}

}  // namespace
