// The kill bar through whole levels: empty when a level starts, full only
// when the level's last enemy falls, with what the gates add counted in.

#include <gtest/gtest.h>

#include "game/ui/UiIPanel.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/game/props/PropsFixture.h"

namespace {

using Type = Door::DoorType;
const Vector3 kGateAt{20, 0, 0};

class KillBarTest : public PropsTest {
 protected:
  // The battle with a panel holding only a kill bar.
  void Load(const std::vector<std::string>& levels) {
    LoadBattle(levels);
    GameObject& holder = GameObject::Create("Panel");
    panel = &holder.AddComponent<UiIPanel>();
    panel->KillBar = &RectTransform::Of(GameObject::Create("KillBar")).gameObject().AddComponent<Image>();
    panel->KillBar->fillAmount = 1;  // as a won level leaves it
    director().UiIPanel = panel;
  }
  [[nodiscard]] float Fill() const { return panel->KillBar->fillAmount; }
  // Kills the living enemies one by one; the fill before the last kill of the list.
  // A kill that leaves its enemy alive fails here rather than looping on.
  float KillAllButReportTheFillBeforeTheLast() {
    constexpr int kMaxKills = 1000;
    float before = -1;
    for (int kill = 0; kill < kMaxKills; ++kill) {
      if (enemies().empty()) return before;
      const std::size_t left = enemies().size();
      before = Fill();
      enemies()[left - 1]->Damege_atk(nullptr, 10000);
      if (left == 1) return before;
    }
    ADD_FAILURE() << kMaxKills << " kills left " << enemies().size() << " enemies alive";
    return before;
  }
  bool Won() const { return Time::timeScale == 0; }

  UiIPanel* panel = nullptr;
};

struct Level {
  const char* what;
  std::vector<std::string> batches;
  Type gate;
  float gateCount;
  int gateAdds;
};
void PrintTo(const Level& l, std::ostream* out) { *out << l.what; }

class KillBarLevelTest : public KillBarTest, public ::testing::WithParamInterface<Level> {};

TEST_P(KillBarLevelTest, StartsEmptyAndFillsOnlyWithTheLastEnemy) {
  const Level& l = GetParam();
  Load({BattleTest::LevelJson(1, 0, l.batches)});
  StartLevel();
  EXPECT_EQ(Fill(), 0.0f) << "a level starts with an empty bar";
  if (l.gateAdds != 0) {
    const std::size_t before = enemies().size();
    MoveInto(*enemies()[0], Gate(l.gate, l.gateCount, kGateAt).gameObject());
    ASSERT_EQ(static_cast<int>(enemies().size() - before), l.gateAdds);
  }
  float beforeLast = 0;
  for (int wave = 0; wave < 20 && !Won(); ++wave) {
    beforeLast = KillAllButReportTheFillBeforeTheLast();
    runtime->Step();
    if (!Won()) {
      EXPECT_LT(Fill(), 1.0f) << "full while enemies are still to come";
    }
  }
  ASSERT_TRUE(Won());
  EXPECT_LT(beforeLast, 1.0f);
  EXPECT_FLOAT_EQ(Fill(), 1.0f) << "the last enemy fills the bar";
}

INSTANTIATE_TEST_SUITE_P(
    Levels, KillBarLevelTest,
    ::testing::Values(Level{"two batches", {BattleTest::Waves({2, 1}), BattleTest::Waves({3})}, Type::Add, 0, 0},
                      Level{"an add gate", {BattleTest::Waves({2}), BattleTest::Waves({3})}, Type::Add, 5, 5},
                      Level{"a multiple gate", {BattleTest::Waves({4})}, Type::Multiple, 2, 4},
                      Level{"a boss batch counts what it spawns",
                            {BattleTest::Waves({2}), BattleTest::Waves({5}, 12)},
                            Type::Add,
                            0,
                            0}));

TEST_F(KillBarTest, EmptyAgainWhenTheNextLevelAndAReplayStart) {
  Load({BattleTest::LevelJson(1, 0, {BattleTest::Waves({2})}), BattleTest::LevelJson(2, 0, {BattleTest::Waves({3})})});
  StartLevel();
  KillWave();
  ASSERT_TRUE(Won());
  ASSERT_FLOAT_EQ(Fill(), 1.0f);
  director().NextLevel(true, true);
  EXPECT_EQ(Fill(), 0.0f) << "level 2 starts empty";
  enemies()[0]->Damege_atk(nullptr, 10000);
  EXPECT_FLOAT_EQ(Fill(), 1.0f / 3.0f);
  director().ResetCuttlevel();
  EXPECT_EQ(Fill(), 0.0f) << "a replay starts empty";
}

}  // namespace
