// The autoplay's path strategies and the later start level, on the real content.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/app/Autoplay.h"
#include "game/app/GameModules.h"
#include "game/app/LevelStart.h"
#include "game/battle/PlayerManager.h"
#include "game/ui/TouchMove.h"
#include "game/units/Bastion.h"
#include "game/units/WarriorManager.h"
#include "tests/game/e2e/GameSceneFixture.h"

namespace {

// Loads the real game scene before starting the game modules. The load is checked with EXPECT
// because a fatal ASSERT cannot be used in a constructor.
class AutoplayPathTest : public GameSceneFixture {
 protected:
  AutoplayPathTest() {
    EXPECT_TRUE(Load("Game"));
    GameModules::Start();
  }
  PlayerManager& director() { return *PlayerManager::_Instantiate; }
};

class AutoplayPathShapeTest : public AutoplayPathTest, public ::testing::WithParamInterface<std::string_view> {};

TEST_P(AutoplayPathShapeTest, DrawsAPathOfMarkersOnLevelOne) {
  // Parse gives an optional, which is dereferenced unchecked because the parameters come from
  // PathStrategy::Names().
  Autoplay autoplay(*runtime, PathStrategy(*PathStrategy::Parse(GetParam()), 3));
  ASSERT_TRUE(autoplay.PressPlay()) << autoplay.error();
  ASSERT_TRUE(autoplay.DrawPath()) << autoplay.error();
  // A shape may yield fewer markers than there are warriors, but at least one and not more than
  // the squad.
  EXPECT_GE(director().mTouchMove->lastPath.size(), 1u);
  EXPECT_LE(director().mTouchMove->lastPath.size(), director().WarriorManager_->players.size());
}

INSTANTIATE_TEST_SUITE_P(EveryShape, AutoplayPathShapeTest, ::testing::ValuesIn(PathStrategy::Names()),
                         [](const auto& info) {
                           // GoogleTest accepts letters, digits and underscores in a parameter's
                           // name, so the dashes of a strategy name are replaced.
                           std::string name(info.param);
                           for (char& c : name)
                             if (c == '-') c = '_';
                           return name;
                         });

TEST_F(AutoplayPathTest, ARunStartedAtALaterLevelPlaysThatLevelAsIfTheOneBeforeWasWon) {
  constexpr int kLevel = 5;
  // Has to exist before play is pressed, since that press is what begins the later level; done()
  // confirms it afterwards.
  const LevelStart start(*runtime, kLevel);
  Autoplay autoplay(*runtime);
  ASSERT_TRUE(autoplay.PressPlay()) << autoplay.error();
  EXPECT_TRUE(start.done());
  EXPECT_EQ(director().Level, kLevel);
  ASSERT_NE(director().levelData(), nullptr);
  EXPECT_EQ(director().levelData()->LevelID, kLevel);
  // Environments go round in turn: with three of them, level 5 would use index 4 % 3 = 1.
  EXPECT_EQ(director().sceneindex, (kLevel - 1) % int(director().GameProfile->scene.size()));
  const GameProfile& tuning = *director().GameProfile;
  EXPECT_FLOAT_EQ(director().bastion->Hp, tuning.BastionHp * (tuning.BastionRatio + kLevel - 1));
  ASSERT_TRUE(autoplay.DrawPath()) << autoplay.error();
  const int record = director().FindLevel(kLevel);
  // FindLevel returns an index, and a negative one would turn into a huge number in the cast
  // below.
  ASSERT_GE(record, 0);
  EXPECT_EQ(int(director().WarriorManager_->players.size()), director().levelDatas[std::size_t(record)].playerNumber);
}

}  // namespace
