#include <gtest/gtest.h>

#include "game/units/Bastion.h"
#include "game/units/Health.h"
#include "game/units/UIHpManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/game/battle/BattleFixture.h"

namespace {

class UIHpManagerTest : public BattleTest {
 protected:
  UIHpManager& bars() const { return *director().UIHpManager; }
  Bastion& bastion() const { return *director().bastion; }
};

TEST_F(UIHpManagerTest, TheBastionsBarIsGreenAndShowsItsShareOfHitPoints) {
  LoadBattle({LevelJson(1, 0, {Waves({1})})});
  ASSERT_EQ(bastion().Hp, 100);
  bastion().Damege_atk(nullptr, 30);
  runtime->Step();
  Image& fill = *bastion().health->Hp;
  EXPECT_FLOAT_EQ(fill.fillAmount, 0.7f);
  EXPECT_EQ(fill.color, Color::green);
}

TEST_F(UIHpManagerTest, ABarFollowsTheUnitsHpChildRelativeToTheCanvasCentre) {
  LoadBattle({LevelJson(1, 0, {Waves({1})})});
  StartLevel();
  Enemy& enemy = *enemies()[0];
  runtime->Step();
  const Camera& camera = *Camera::main();
  const Vector3 screen = camera.WorldToScreenPoint(enemy.HpUIRoot->transform().position());
  const Rect canvas = bars().canvasRect->rect();
  const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  const Vector3 expected{(screen.x - w / 2) / w * canvas.width, (screen.y - h / 2) / h * canvas.height, 0};
  EXPECT_EQ(enemy.health->transform().localPosition(), expected);
  EXPECT_EQ(enemy.health->Hp->color, Color::red);
  const Vector2 same = director().WorldToUgui(enemy.HpUIRoot->transform().position(), nullptr);
  EXPECT_EQ(Vector3(same), expected);
}

TEST_F(UIHpManagerTest, ADeadUnitsBarIsReusedByTheNextUnit) {
  LoadBattle({LevelJson(1, 0, {Waves({1}), Waves({1})})});
  const std::size_t clones = bars().HpList.size() + bars().useList.size();
  StartLevel();
  EXPECT_EQ(bars().HpList.size() + bars().useList.size(), clones + 1) << "one clone for the first enemy";
  const Ref<Health> first = enemies()[0]->health;
  KillWave();
  ASSERT_EQ(enemies().size(), 1u);
  EXPECT_EQ(enemies()[0]->health, first) << "the next wave's enemy takes the same bar";
  EXPECT_EQ(bars().HpList.size() + bars().useList.size(), clones + 1);
  KillWave();
  EXPECT_FALSE(first->gameObject().activeSelf());
  EXPECT_EQ(first->transform().localPosition(), Vector3(1000, 1000, 0));
}

TEST_F(UIHpManagerTest, WhenTheBastionFallsItsLastBarIsHiddenAndAnEarlierOneStays) {
  LoadBattle({LevelJson(1, 0, {Waves({1})})});
  runtime->Step();
  // Start-up gave the bastion two bars (LoadScene and the director's own Info).
  ASSERT_EQ(bars().useList.size(), 2u);
  const Ref<Health> earlier = bars().useList[0];
  const Ref<Health> last = bastion().health;
  ASSERT_NE(earlier, last);
  bastion().Damege_atk(nullptr, 40);
  runtime->Step();
  bastion().Damege_atk(nullptr, 100);
  EXPECT_TRUE(director().isStop) << "lost";
  EXPECT_FALSE(last->gameObject().activeSelf());
  EXPECT_TRUE(earlier->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(earlier->Hp->fillAmount, 0.6f) << "keeps its last fill";
  EXPECT_TRUE(director().Bastion->activeSelf()) << "the bastion object stays";
}

TEST_F(UIHpManagerTest, RecyclingABarNotInUseChangesNothing) {
  LoadBattle({LevelJson(1, 0, {Waves({1})})});
  const std::size_t free = bars().HpList.size(), used = bars().useList.size();
  bars().recycle(nullptr);
  bars().recycle(bars().useList[0].Get());
  bars().recycle(bars().HpList.empty() ? nullptr : bars().HpList[0].Get());
  EXPECT_EQ(bars().HpList.size(), free + 1);
  EXPECT_EQ(bars().useList.size(), used - 1);
}

}  // namespace
