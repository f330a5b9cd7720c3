// The authored scenes: the game scene's interface and camera as the game
// panels, the camera and the touch input expect them, and the stage scenes.

#include <string>

#include <gtest/gtest.h>

#include "game/battle/GameManager.h"
#include "game/battle/PlayerManager.h"
#include "game/ui/CameraFollow.h"
#include "game/ui/StageControl.h"
#include "game/ui/TouchMove.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiIPanel.h"
#include "game/units/EnemyManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/e2e/GameSceneFixture.h"

namespace {

class GameContentTest : public GameSceneFixture {
 protected:
  // Taps the middle of an element as it lies on screen. Corners 0 and 2 are opposite, so their
  // mean is the centre: (100, 40) and (300, 80) give (200, 60). Press and release each get a Step
  // of their own, because a frame has to see the pointer down before a later one can see it come
  // up.
  void TapAt(GameObject& element) {
    const auto corners = RectTransform::Of(element).GetWorldCorners();
    const Vector2 centre{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    Input::InjectPointer(centre, true);
    runtime->Step();
    Input::InjectPointer(centre, false);
    runtime->Step();
  }
  // Compares whole names, so a spawned copy counts only when the name passed in includes its
  // "(Clone)" ending.
  [[nodiscard]] int Count(const std::string& name) const {
    int count = 0;
    for (GameObject* object : runtime->LiveObjects()) count += object->name() == name;
    return count;
  }
};

TEST_F(GameContentTest, TheGameSceneHoldsTheWiredInterface) {
  ASSERT_TRUE(Load("Game"));
  runtime->Step();
  ASSERT_TRUE(PlayerManager::_Instantiate);
  const PlayerManager& director = *PlayerManager::_Instantiate;
  ASSERT_TRUE(director.UiIPanel);
  const UiIPanel& panel = *director.UiIPanel;
  EXPECT_EQ(panel.LevelShow->text, "Level 1");
  // Compared with the director's own value rather than a number, so a change to the starting gold
  // does not break this check.
  EXPECT_EQ(panel.Gold->text, std::to_string(director.PlayerData.gold));
  EXPECT_EQ(panel.KillBar->type, Image::Type::Filled);
  EXPECT_TRUE(panel.mask && panel.mCanvas && panel.mUICamera && panel.mCount && panel.GamePanel);
  EXPECT_TRUE(panel.play_btn && panel.play_btn->transform().parent()->gameObject().activeSelf());
  // Both end panels have to exist from the start but stay hidden. The ASSERT ends the test on an
  // empty reference before the lines below go through it.
  for (const Ref<GameObject>& end : {panel.winPanel, panel.losePanel}) {
    ASSERT_TRUE(end);
    EXPECT_FALSE(end->activeSelf());
    EXPECT_NE(end->transform().Find("Button_Next"), nullptr) << end->name();
  }
  Transform* choices = panel.BuffPanel->transform().Find("Con");
  ASSERT_NE(choices, nullptr);
  ASSERT_EQ(choices->childCount(), 3);
  for (Transform* choice : choices->children()) {
    Transform* description = choice->Find("Des");
    // An ASSERT, because the next line dereferences the child; the streamed name tells which of
    // the three choices lacks it.
    ASSERT_NE(description, nullptr) << choice->gameObject().name();
    EXPECT_NE(description->gameObject().GetComponent<Text>(), nullptr);
  }
  ASSERT_TRUE(panel.goldeffects);
  EXPECT_TRUE(panel.goldeffects->isTemplate());
  const float x = EnemyManager::mStartPos.x;
  // Two places are accepted for the spawn point. Both values are exact in a float, so comparing
  // with == is sound.
  EXPECT_TRUE(x == -1.0f || x == 0.0f) << "the spawn point was placed";
}

TEST_F(GameContentTest, CameraStartsInItsOriginPoseAndTouchInputHasAMarker) {
  ASSERT_TRUE(Load("Game"));
  runtime->Step();
  const PlayerManager& director = *PlayerManager::_Instantiate;
  ASSERT_TRUE(director.mCameraFollow);
  const CameraFollow& follow = *director.mCameraFollow;
  EXPECT_GT(follow.mDuration, 0.0f);
  // No level has been started, so after one frame the camera still has to stand exactly where it
  // recorded its origin.
  EXPECT_EQ(follow.transform().position(), follow.mOriginPos);
  EXPECT_EQ(Camera::main(), follow.GetComponent<Camera>());

  ASSERT_TRUE(director.mTouchMove);
  const TouchMove& touch = *director.mTouchMove;
  EXPECT_NE(touch.GetComponent<Image>(), nullptr) << "the input surface is hit by the event system";
  ASSERT_TRUE(touch.MovePos);
  EXPECT_TRUE(touch.MovePos->GetComponentsInChildren<Collider>(true).empty())
      << "a marker must not stop the ray that finds the ground";
  EXPECT_FALSE(touch.MovePos->GetComponentsInChildren<MeshRenderer>(true).empty());
}

TEST_F(GameContentTest, ABuffChoiceTappedOnScreenResumesTheBattle) {
  ASSERT_TRUE(Load("Game"));
  runtime->RunFor(2.5f);  // the start-up fade has passed
  UiIPanel& panel = *PlayerManager::_Instantiate->UiIPanel;
  panel.OpenBuffPanel();
  EXPECT_EQ(Time::timeScale, 0.0f);
  // With timeScale at 0 the battle stands still but frames still run, which is what lets the tap
  // below reach the button.
  runtime->Step();
  // Index 1 is the middle one of the three choices. The heal effect counted at the end belongs to
  // it, so reordering the children of "Con" breaks this test.
  TapAt(panel.BuffPanel->transform().Find("Con")->GetChild(1)->gameObject());
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(panel.BuffPanel->activeSelf());
  EXPECT_TRUE(panel.GamePanel->activeSelf());
  EXPECT_EQ(Count("HealEffect(Clone)"), 1) << "the heal choice shows the squad's heal effect";
}

TEST_F(GameContentTest, EveryStageSceneRunsTheTimingChallenge) {
  ASSERT_TRUE(StartResources()) << "the stage scenes come from their archive";
  StageControl stages;
  StageControl::mCurrentStage = 1;
  for (int i = 0; i < 5; ++i) {
    // The expected name is worked out from mCurrentStage only after this call, so it is the name
    // for whatever stage the call has left there.
    stages.LoadNextScene();
    const std::string name = StageControl::SceneName(StageControl::mCurrentStage);
    SCOPED_TRACE(name);
    // The scene may take several frames to become active. StepUntil gives up after its time limit,
    // and the ASSERT then fails under the scene name set by SCOPED_TRACE.
    ASSERT_TRUE(StepUntil([&] { return SceneManager::GetActiveScene().name() == name; }));
    runtime->Step();
    // The flag is static and the round before leaves it true, so it is cleared before this stage's
    // challenge is timed.
    GameManager::isFall = false;
    GameObject* holder = GameObject::Find("Canvas");
    ASSERT_NE(holder, nullptr);
    const UIManager* challenge = holder->GetComponent<UIManager>();
    ASSERT_NE(challenge, nullptr);
    ASSERT_TRUE(challenge->clickButton && challenge->LoseUI && challenge->imageTime);
    // Just past three seconds the button to click has to be showing. Nobody clicks it, so one more
    // second, 4.05 in all, is enough to lose the challenge.
    runtime->RunFor(3.05f);
    EXPECT_TRUE(challenge->clickButton->activeSelf());
    runtime->RunFor(1.0f);
    EXPECT_TRUE(challenge->LoseUI->activeSelf());
    EXPECT_TRUE(GameManager::isFall);
  }
  EXPECT_EQ(console.Count(LogChannel::Error, ".json"), 0);
  // Statics outlive the fixture and its runtime, so the stage numbers and the fail flag are put
  // back for tests that run later in the same process.
  StageControl::mCurrentStage = 1;
  StageControl::mCurrentTotalStage = 1;
  GameManager::isFall = false;
}

}  // namespace
