/*
 * Plays small battles and checks the hit point bars over the bastion and the enemies: fill,
 * colour, place, scale, visibility and reuse. A bar is either in useList, owned by a unit, or in
 * HpList, waiting for the next one; recycle moves it from the first to the second. Damage changes
 * a unit at once, but the tests step a frame before they read a bar, since bars are brought up to
 * date during the frame. The manager's public settings are changed directly in a test to reach its
 * limits.
 */
#include <gtest/gtest.h>

#include "game/units/Bastion.h"
#include "game/units/Health.h"
#include "game/units/UIHpManager.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/Prefs.h"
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
  // Screen pixels are moved so that the centre is zero, then scaled to canvas units. A point at
  // the right edge, screen.x = w, gives half the canvas width; the centre gives 0.
  const Vector3 expected{(screen.x - w / 2) / w * canvas.width, (screen.y - h / 2) / h * canvas.height, 0};
  const Vector3 placed = enemy.health->transform().localPosition();
  EXPECT_NEAR(placed.x, expected.x, 1e-3f);
  EXPECT_NEAR(placed.y, expected.y, 1e-3f);
  EXPECT_EQ(enemy.health->Hp->color, Color::red);
  // The director's own conversion must agree exactly, not just within a tolerance.
  const Vector2 same = director().WorldToUgui(enemy.HpUIRoot->transform().position(), nullptr);
  EXPECT_EQ(Vector3(same), expected);
}

TEST_F(UIHpManagerTest, ADeadUnitsBarIsReusedByTheNextUnit) {
  LoadBattle({LevelJson(1, 0, {Waves({1}), Waves({1})})});
  // Free and used bars together count the clones made so far. Reuse moves a bar between the lists
  // and leaves the sum alone, so a larger sum means a new clone.
  const std::size_t clones = bars().HpList.size() + bars().useList.size();
  StartLevel();
  EXPECT_EQ(bars().HpList.size() + bars().useList.size(), clones + 1) << "one clone for the first enemy";
  // Held apart from the enemy, because the enemy dies in KillWave while its bar has to live on.
  const Ref<Health> first = enemies()[0]->health;
  KillWave();
  ASSERT_EQ(enemies().size(), 1u);
  EXPECT_EQ(enemies()[0]->health, first) << "the next wave's enemy takes the same bar";
  EXPECT_EQ(bars().HpList.size() + bars().useList.size(), clones + 1);
  KillWave();
  EXPECT_FALSE(first->gameObject().activeSelf());
  // A free bar is switched off and also parked far from the canvas centre.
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
  // The first hit leaves 60 of 100 and the step shows it on both bars. The second hit is more than
  // what is left, and no step follows it, so the earlier bar still reads 0.6.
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
  // This is the one call of the three that moves a bar, as its bar is in use. Null is ignored, and
  // the last call passes a bar that is already free, which must not enter the list twice. That
  // makes one more free and one fewer used.
  bars().recycle(bars().useList[0].Get());
  bars().recycle(bars().HpList.empty() ? nullptr : bars().HpList[0].Get());
  EXPECT_EQ(bars().HpList.size(), free + 1);
  EXPECT_EQ(bars().useList.size(), used - 1);
}

TEST_F(UIHpManagerTest, BarsScaleWithDistanceWithinTheirLimits) {
  LoadBattle({LevelJson(1, 0, {Waves({2})})});
  StartLevel();
  // The scale is referenceDepth over the distance, clamped to the two limits below. At a depth of
  // 20 a bar has scale 1, and beyond 40 it would drop under 0.5 and is held there.
  bars().referenceDepth = 20;
  bars().minScale = 0.5f;
  bars().maxScale = 1.5f;
  Enemy& near = *enemies()[0];
  Enemy& far = *enemies()[1];
  const Vector3 eye = Camera::main()->transform().position();
  // The bar hangs at HpUIRoot, above the unit's feet. Taking its height off the unit's position
  // puts the bar's anchor, not the feet, 25 in front of the camera, for a scale near 20 / 25 =
  // 0.8.
  const Vector3 rise(0, near.HpUIRoot->transform().localPosition().y, 0);
  near.transform().SetPosition(eye + Camera::main()->transform().forward() * 25 - rise);
  far.transform().SetPosition({0, 0, 400});
  runtime->Step();
  const float nearScale = near.health->transform().localScale().x;
  EXPECT_GT(nearScale, 0.5f);
  EXPECT_LT(nearScale, 1.0f) << "20 / about 25";
  EXPECT_FLOAT_EQ(far.health->transform().localScale().x, 0.5f) << "clamped for a far unit";
}

// Full red bars in a crowd say nothing: they hide until the unit is hurt,
// unless the setting turns that off; a lone enemy keeps its bar.
TEST_F(UIHpManagerTest, InACrowdEnemiesAtFullHealthShowNoBarUnlessTheSettingIsOff) {
  LoadBattle({LevelJson(1, 0, {Waves({6})})});
  StartLevel();
  // Six enemies against a crowd size of 6: reaching the number is enough to be a crowd. With 7
  // further down the same six are not.
  bars().crowdSize = 6;
  Enemy::mStart = true;  // marching: only the crowd rule applies
  auto shown = [](const Enemy& enemy) { return enemy.health->Hp->enabled(); };
  runtime->Step();
  EXPECT_FALSE(shown(*enemies()[0]));
  enemies()[0]->Damege_atk(nullptr, 1);
  runtime->Step();
  EXPECT_TRUE(shown(*enemies()[0])) << "a hurt enemy shows its bar";
  EXPECT_FALSE(shown(*enemies()[1]));
  // The second enemy is used from here on, because the first one is hurt and shows its bar anyway.
  Prefs::SetInt(UIHpManager::kHideFullEnemyBars, 0);
  runtime->Step();
  EXPECT_TRUE(shown(*enemies()[1])) << "setting off";
  Prefs::SetInt(UIHpManager::kHideFullEnemyBars, 1);
  bars().crowdSize = 7;
  runtime->Step();
  EXPECT_TRUE(shown(*enemies()[1])) << "no crowd";
  // The crowd size is still 7 here, so the bar is hidden by the waiting wave alone.
  Enemy::mStart = false;
  runtime->Step();
  EXPECT_FALSE(shown(*enemies()[1])) << "a wave still waiting at the spawn point";
  EXPECT_TRUE(bastion().health->Hp->enabled()) << "the bastion's bar is never hidden";
}

TEST_F(UIHpManagerTest, AHitFlashesTheUnitAndADeathLeavesAnEffectWhereItFell) {
  LoadBattle({LevelJson(1, 0, {Waves({2})})});
  StartLevel();
  Enemy& enemy = *enemies()[0];
  auto& mesh = enemy.gameObject().AddComponent<MeshRenderer>();
  mesh.color = Color(0.5f, 0.1f, 0.1f, 1);
  runtime->Step();
  enemy.Damege_atk(nullptr, 1);
  runtime->Step();
  // Green starts at 0.1, so a value above 0.5 can come only from blending the colour toward white.
  EXPECT_GT(mesh.color.g, 0.5f) << "toward white";
  runtime->RunFor(0.3f);
  EXPECT_EQ(mesh.color, Color(0.5f, 0.1f, 0.1f, 1)) << "back in its own colour";

  GameObject& effect = GameObject::Create("Puff");
  // The template keeps the plain name "Puff", so the loops below count its clones and not the
  // template itself.
  effect.SetActive(false);
  bars().deathEffect = effect;
  enemy.transform().SetPosition({3, 0, 9});
  // Far more than the enemy's hit points, so one hit kills it at the spot set just above.
  enemy.Damege_atk(nullptr, 100000);
  int puffs = 0;
  for (GameObject* object : runtime->LiveObjects())
    if (object->name() == "Puff(Clone)") {
      ++puffs;
      EXPECT_EQ(object->transform().position(), Vector3(3, 0, 9));
    }
  EXPECT_EQ(puffs, 1);
  runtime->RunFor(UIHpManager::kDeathEffectSeconds + 0.1f);
  puffs = 0;
  for (GameObject* object : runtime->LiveObjects()) puffs += object->name() == "Puff(Clone)";
  EXPECT_EQ(puffs, 0) << "gone after its time";
}

}  // namespace
