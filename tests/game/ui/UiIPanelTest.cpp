/*
 * Checks the in-game panel: gold and level labels, kill bar, end panels, gold effects, spawn label
 * and buff choice. The fixture builds the widgets by hand, wires them into UiIPanel and runs one
 * frame so that the panel starts with its fields filled. The panel reads gold, level and enemy
 * count from the director, which the tests change directly before calling the panel. Time matters
 * in many tests: the effects wait in game time, while the gold count still reaches its total when
 * the clock is stopped.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "game/battle/PlayerManager.h"
#include "game/ui/CameraFollow.h"
#include "game/ui/UIEventListener.h"
#include "game/ui/UiIPanel.h"
#include "game/units/EnemyManager.h"
#include "game/units/WarriorManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/AssetDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "platform/ui/Text.h"
#include "tests/support/TestRuntime.h"

namespace {

// The panel's interface built in code, beside a director that is never woken.
class UiIPanelTest : public RuntimeTest {
 protected:
  UiIPanelTest() {
    GameObject& view = GameObject::Create("Main Camera");
    view.SetTag("MainCamera");
    view.transform().SetPosition({0, 18, -14});
    view.transform().LookAt(Vector3{0, 0, 5});
    view.AddComponent<Camera>();

    GameObject& holder = GameObject::Create("Director");
    // The object has to be inactive before the component is added, or the director would wake. For
    // the same reason _Instantiate is assigned by hand further down.
    holder.SetActive(false);
    director = &holder.AddComponent<PlayerManager>();
    director->WarriorManager_ = std::make_unique<WarriorManager>();
    // Set before the first frame, because the panel's label is expected to show 120 as soon as it
    // has started.
    director->PlayerData.gold = 120;
    PlayerManager::_Instantiate = director;

    canvas = &GameObject::Create("Canvas");
    GameObject& root = *canvas;
    root.AddComponent<Canvas>();
    GameObject& holderOfPanel = Element("Panel", root);
    panel = &holderOfPanel.AddComponent<UiIPanel>();
    panel->mCanvas = root.GetComponent<Canvas>();
    panel->LevelShow = &Element("LevelShow", root).AddComponent<Text>();
    panel->Gold = &Element("Gold", root).AddComponent<Text>();
    panel->KillBar = &Element("KillBar", root).AddComponent<Image>();
    panel->GamePanel = &Element("GamePanel", root);
    GameObject& buffs = Element("BuffPanel", root);
    GameObject& choices = Element("Con", buffs);
    for (int i = 0; i < 3; ++i) {
      GameObject& choice = Element("Choice" + std::to_string(i), choices);
      choice.AddComponent<Image>();
      // The placeholder text lets the buff test see that opening the panel really clears the
      // descriptions.
      Element("Des", choice).AddComponent<Text>().text = "old";
    }
    buffs.SetActive(false);
    panel->BuffPanel = &buffs;
    GameObject& start = Element("StartPanel", root);
    panel->play_btn = &Element("play_btn", start);
    panel->winPanel = &Panel("WinPanel", root);
    panel->losePanel = &Panel("LosePanel", root);
    panel->mCount = &RectTransform::Of(Element("Count", root));

    WriteAsset("ui/GoldEffect.object.json", R"({"name": "GoldEffect"})");
    // The prefab is loaded from an asset written just above, so the copies the panel makes carry
    // the name "GoldEffect(Clone)", which Effects counts.
    panel->goldeffects = dynamic_cast<GameObject*>(AssetDatabase::Load("ui/GoldEffect.object.json"));
    // This frame must come after the wiring: the panel's start reads the labels and the bar set
    // above.
    runtime->Step();
  }
  // The pointer is static and the director belongs to this test, so it is cleared to keep the next
  // test from seeing a dead object.
  ~UiIPanelTest() override { PlayerManager::_Instantiate = nullptr; }

  static GameObject& Element(const std::string& name, GameObject& parent) {
    GameObject& object = GameObject::Create(name);
    RectTransform::Of(object).SetParent(&parent.transform(), false);
    return object;
  }
  // The panel starts hidden, so the Gameover test can tell an activation from the initial state.
  static GameObject& Panel(const std::string& name, GameObject& parent) {
    GameObject& object = Element(name, parent);
    Element("Button_Next", object);
    object.SetActive(false);
    return object;
  }
  // A kill as the enemy registry books it: gold first, then the effect.
  void Kill(GameObject& enemy, int reward) {
    director->AddGold(reward);
    panel->ActiveEffects(enemy);
  }
  // Counts active and idle copies alike, so reusing an idle effect leaves the number unchanged and
  // only a new clone raises it.
  [[nodiscard]] int Effects() const {
    int count = 0;
    for (GameObject* object : runtime->LiveObjects()) count += object->name() == "GoldEffect(Clone)";
    return count;
  }
  [[nodiscard]] std::string GoldText() const { return panel->Gold->text; }

  PlayerManager* director = nullptr;
  GameObject* canvas = nullptr;
  UiIPanel* panel = nullptr;
};

TEST_F(UiIPanelTest, StartShowsTheSavedGoldAnEmptyKillBarAndLevelOne) {
  EXPECT_EQ(GoldText(), "120");
  EXPECT_EQ(panel->KillBar->fillAmount, 0.0f);
  EXPECT_EQ(panel->LevelShow->text, "Level 1");
  director->Level = 3;
  panel->ResetShow();
  EXPECT_EQ(panel->LevelShow->text, "Level 3");
}

TEST_F(UiIPanelTest, KillBarIsTheShareOfTheLevelsEnemies) {
  director->EnemyCount = 8;
  panel->ResetKillbar(2);
  // 2 kills of 8 enemies fill 2 / 8 = 0.25 of the bar.
  EXPECT_FLOAT_EQ(panel->KillBar->fillAmount, 0.25f);
  director->EnemyCount = 0;
  panel->ResetKillbar(0);
  EXPECT_EQ(panel->KillBar->fillAmount, 0.0f) << "no enemies: an empty bar, not NaN";
}

TEST_F(UiIPanelTest, GameoverShowsOnePanelAndHidesTheOther) {
  panel->Gameover(true);
  EXPECT_TRUE(panel->winPanel->activeSelf());
  EXPECT_FALSE(panel->losePanel->activeSelf());
  panel->Gameover(false);
  EXPECT_FALSE(panel->winPanel->activeSelf());
  EXPECT_TRUE(panel->losePanel->activeSelf());
}

TEST_F(UiIPanelTest, GoldCountsUpToTheSavedGold) {
  GameObject& enemy = GameObject::Create("Enemy");
  Kill(enemy, 80);
  // The label climbs from 120 to 120 + 80 = 200. At 0.25 s it must be strictly between the two,
  // and by 0.55 s it must have arrived.
  runtime->RunFor(0.25f);
  const int halfWay = std::stoi(GoldText());
  EXPECT_GT(halfWay, 120);
  EXPECT_LT(halfWay, 200);
  runtime->RunFor(0.3f);
  EXPECT_EQ(GoldText(), "200");
}

TEST_F(UiIPanelTest, TwoQuickKillsCloneTwoEffectsThatAreReusedAfterwards) {
  GameObject& first = GameObject::Create("Enemy");
  first.transform().SetPosition({3, 0, 8});
  GameObject& second = GameObject::Create("Enemy");
  second.transform().SetPosition({-2, 0, 12});
  Kill(first, 10);
  // After 0.1 s the first effect is still in use and not yet back in effectsList, so the second
  // kill finds nothing idle.
  runtime->RunFor(0.1f);
  Kill(second, 10);
  EXPECT_EQ(Effects(), 2) << "none idle: each kill clones one";
  EXPECT_TRUE(panel->effectsList.empty());
  runtime->RunFor(0.45f);
  // Two count-ups overlap here; the label must end on 120 + 10 + 10 = 140 and not on the first
  // one's target of 130.
  EXPECT_EQ(GoldText(), "140") << "the later count-up ends on the saved gold";
  runtime->RunFor(0.3f);
  // By now 0.85 s have passed since the first kill and 0.75 s since the second, enough for both
  // effects to return to the list, switched off.
  ASSERT_EQ(panel->effectsList.size(), 2u);
  for (const auto& effect : panel->effectsList) EXPECT_FALSE(effect->activeSelf());

  GameObject& third = GameObject::Create("Enemy");
  third.transform().SetPosition({1, 0, 15});
  Kill(third, 10);
  EXPECT_EQ(Effects(), 2) << "an idle effect is taken instead of a new clone";
  // Taking an effect removes it from the list, so one of the two idle ones is left.
  ASSERT_EQ(panel->effectsList.size(), 1u);
  runtime->Step();
  int shownAtThird = 0;
  for (GameObject* object : runtime->LiveObjects())
    if (object->name() == "GoldEffect(Clone)" && object->activeSelf()) {
      ++shownAtThird;
      // The reused effect must move to the new enemy; without that it would show up where an
      // earlier enemy died.
      EXPECT_EQ(object->transform().position(), Vector3(1, 0, 15));
    }
  EXPECT_EQ(shownAtThird, 1);
}

// The last kill of a level stops the game's clock in the same frame: the
// effect waits, but the count shows the whole total at once.
TEST_F(UiIPanelTest, WithTimeStoppedTheEffectWaitsAndTheCountUpStillEndsOnTheTotal) {
  GameObject& enemy = GameObject::Create("Enemy");
  Kill(enemy, 80);
  // The clock stops after the kill but before any frame has run, so neither the effect nor the
  // count-up has made progress yet.
  Time::timeScale = 0;
  runtime->RunFor(1.0f);
  // The list stays empty although 1 s of real time has passed, since the effect's wait is counted
  // in game time.
  EXPECT_TRUE(panel->effectsList.empty());
  EXPECT_EQ(GoldText(), "200");
  // The first effect is still waiting, so this kill needs a second clone, which is why two effects
  // come back at the end.
  Kill(enemy, 10);
  runtime->RunFor(0.6f);
  EXPECT_EQ(GoldText(), "210") << "a second count-up while stopped also ends on the total";
  // Restarting the clock lets both waits run out, and it also leaves timeScale at its normal
  // value.
  Time::timeScale = 1;
  runtime->RunFor(0.7f);
  EXPECT_EQ(panel->effectsList.size(), 2u);
  EXPECT_EQ(GoldText(), "210");
}

TEST_F(UiIPanelTest, SpawnPointIsMinusOneOrZeroNeverOneAndTheLabelSitsAboveIt) {
  std::set<float> xs;
  // The set keeps the distinct x values, and with 200 draws it is very unlikely that one of the
  // two would fail to turn up by chance.
  for (int i = 0; i < 200; ++i) {
    panel->SetCountPos();
    xs.insert(EnemyManager::mStartPos.x);
    EXPECT_EQ(EnemyManager::mStartPos.y, 0.006f);
    EXPECT_EQ(EnemyManager::mStartPos.z, 17.0f);
  }
  EXPECT_EQ(xs, (std::set<float>{-1.0f, 0.0f}));

  // mStartPos still holds the last draw of the loop, the same one the label was placed for. The
  // point goes from world to screen to canvas coordinates, and the label sits 30 units above the
  // result.
  const Vector3 screen = Camera::main()->WorldToScreenPoint(EnemyManager::mStartPos);
  Vector2 local;
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(
      canvas->GetComponent<Canvas>()->rectTransform(), {screen.x, screen.y}, nullptr, local));
  const Vector2 label = panel->mCount->anchoredPosition();
  EXPECT_NEAR(label.x, local.x, 1e-3f);
  EXPECT_NEAR(label.y, local.y + 30, 1e-3f);
}

TEST_F(UiIPanelTest, BuffChoicePausesAndEachChoiceResumesWithoutNewWarriors) {
  // Going round three times also checks that the panel can be opened again after a choice has
  // closed it.
  for (int index = 0; index < 3; ++index) {
    SCOPED_TRACE("choice " + std::to_string(index));
    panel->OpenBuffPanel();
    EXPECT_FALSE(panel->GamePanel->activeSelf());
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(panel->BuffPanel->activeSelf());
    Transform& con = *panel->BuffPanel->transform().Find("Con");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(con.GetChild(i)->Find("Des")->gameObject().GetComponent<Text>()->text, "");

    GameObject& choice = con.GetChild(index)->gameObject();
    // The fixture adds no listener to the choices, so this call relies on the panel having
    // attached one. Calling the proxy directly needs no pointer input or frame.
    choice.GetComponent<UIEventListener>()->OnClick(choice);
    EXPECT_TRUE(panel->GamePanel->activeSelf());
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(panel->BuffPanel->activeSelf());
    // The director's squad is empty from the start, so any warrior found here would have been
    // created by the choice.
    EXPECT_TRUE(director->WarriorManager_->players.empty());
  }
}

}  // namespace

namespace {

// The label as the player sees it: placed from the opening pose even while
// the camera still stands in the battle pose, and kept over the point as the
// camera moves.
TEST_F(UiIPanelTest, SpawnLabelIsPlacedFromTheOpeningPoseAndFollowsTheCamera) {
  Camera& camera = *Camera::main();
  auto& follow = camera.gameObject().AddComponent<CameraFollow>();
  follow.mOriginPos = {0, 18, -14};
  // The rotation is read from the camera as it stands and is not changed afterwards, so the
  // opening and battle poses differ in position only.
  follow.mOriginRotation = camera.transform().eulerAngles();
  camera.transform().SetPosition({0, 40, -30});  // where the last battle left it
  // Computes where the label belongs for a given camera position. The camera is moved there just
  // for the projection and then put back, so the helper does not disturb what the test checks.
  auto labelFor = [&](Vector3 cameraAt) {
    const Vector3 saved = camera.transform().position();
    camera.transform().SetPosition(cameraAt);
    const Vector3 screen = camera.WorldToScreenPoint(EnemyManager::mStartPos);
    camera.transform().SetPosition(saved);
    Vector2 local;
    EXPECT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(
        canvas->GetComponent<Canvas>()->rectTransform(), {screen.x, screen.y}, nullptr, local));
    return local + Vector2(0, 30);
  };
  panel->SetCountPos();
  EXPECT_EQ(camera.transform().position(), Vector3(0, 40, -30)) << "the camera itself is not moved";
  // The expected place uses the opening position (0, 18, -14), although the camera stands at (0,
  // 40, -30) during SetCountPos.
  const Vector2 opening = labelFor(follow.mOriginPos);
  EXPECT_NEAR(panel->mCount->anchoredPosition().x, opening.x, 1e-2f);
  EXPECT_NEAR(panel->mCount->anchoredPosition().y, opening.y, 1e-2f);

  follow.ResetCamera();
  // Set after ResetCamera, so the frame starts from this position whatever that call did to the
  // camera. No SetCountPos follows: the label has to move by itself during the step.
  camera.transform().SetPosition({0, 25, -20});
  runtime->Step();
  const Vector2 moved = labelFor({0, 25, -20});
  EXPECT_NEAR(panel->mCount->anchoredPosition().y, moved.y, 1e-2f) << "the label follows the glide";
}

}  // namespace
