// The first level's guidance and the pause panel, on the real game scene:
// the hint runs until the first path is committed and never comes back; a
// point that cannot be placed says why; pausing stops the game and the sound
// choice is the shared setting.

#include <gtest/gtest.h>

#include "game/battle/PlayerManager.h"
#include "game/ui/PathHint.h"
#include "game/ui/PausePanel.h"
#include "game/ui/TouchMove.h"
#include "game/units/EnemyManager.h"
#include "game/units/Player.h"
#include "game/units/WarriorManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/game/e2e/GameSceneFixture.h"

namespace {

// Plays the loaded game scene through its own director, hint and input surface, with the pointer
// injected at screen points worked out from world points.
class GuidanceTest : public GameSceneFixture {
 protected:
  // The setup is here and not in a constructor because the ASSERT macros return, which a
  // constructor does not allow. A fatal failure here also keeps the test body from running with
  // null pointers.
  void SetUp() override {
    ASSERT_TRUE(Load("Game"));
    runtime->RunFor(2.0f);
    director = PlayerManager::_Instantiate.Get();
    ASSERT_NE(director, nullptr);
    hint = GameObject::Find("Canvas/GamePanel/PathHint")->GetComponent<PathHint>();
    touch = director->mTouchMove.Get();
    ASSERT_NE(hint, nullptr);
    ASSERT_NE(touch, nullptr);
  }
  // Starts play through the director instead of a press on the start panel, then gives the level
  // half a second of frames before a test looks at it.
  void Play() {
    GameObject::Find("Canvas/StartPanel")->SetActive(false);
    director->NextLevel(true, true);
    runtime->RunFor(0.5f);
  }
  // Asks for the state in the hierarchy, so a hand under a switched-off parent counts as hidden.
  [[nodiscard]] bool HandShown() const { return hint->hand && hint->hand->gameObject().activeInHierarchy(); }
  // The screen point of a world point.
  static Vector2 Screen(const Vector3& at) {
    const Vector3 s = Camera::main()->WorldToScreenPoint(at);
    return {s.x, s.y};
  }
  // Each pointer state gets a frame of its own; a press and a release injected without a step
  // between them could not both be seen.
  void Press(Vector2 at, bool down) {
    Input::InjectPointer(at, down);
    runtime->Step();
  }

  PlayerManager* director = nullptr;
  PathHint* hint = nullptr;
  TouchMove* touch = nullptr;
};

TEST_F(GuidanceTest, TheHintMovesOnTheFirstLevelUntilAPathIsCommitted) {
  ASSERT_FALSE(HandShown()) << "not before play";
  Play();
  ASSERT_TRUE(HandShown());
  const Vector3 first = hint->hand->position();
  runtime->RunFor(0.4f);
  EXPECT_NE(hint->hand->position(), first) << "the finger moves";

  const Vector3 bastion = director->Bastion->transform().position();
  // The height is left out, so the direction runs flat along the ground from the bastion towards
  // the enemies' start.
  const Vector3 along =
      Vector3::Normalize(Vector3(EnemyManager::mStartPos.x - bastion.x, 0, EnemyManager::mStartPos.z - bastion.z));
  // Drags in 36 presses, from 3 to 11.75 units out in moves of 0.25; the release at 12 then
  // commits the path.
  for (float d = 3; d < 12; d += 0.25f) Press(Screen(bastion + along * d), true);
  Press(Screen(bastion + along * 12), false);
  ASSERT_TRUE(touch->HasSet) << "a path was committed";
  runtime->RunFor(0.2f);
  EXPECT_FALSE(HandShown());
  // With the lock gone, HasSet can no longer be what hides the hand, so the next check shows that
  // the hint itself has finished.
  touch->HasSet = false;  // as the next squad unlocks the input
  runtime->RunFor(0.2f);
  EXPECT_FALSE(HandShown()) << "once committed, the hint never returns";
}

TEST_F(GuidanceTest, APointOnAWarriorOrOffTheFieldSaysWhyAtTheFinger) {
  Play();
  Text& reason = *touch->mReason;
  ASSERT_FALSE(director->WarriorManager_->players.empty());
  // Aims 0.8 above the warrior's origin, so that the pointer is over its body and not over the
  // ground at its base.
  const Vector2 onWarrior = Screen(director->WarriorManager_->players[0]->transform().position() + Vector3(0, 0.8f, 0));
  Press(onWarrior, true);
  ASSERT_TRUE(touch->currPath.empty());
  ASSERT_TRUE(reason.gameObject().activeSelf()) << "a press on a warrior placed nothing and said nothing";
  EXPECT_EQ(reason.text, TouchMove::kNotGround);
  EXPECT_NEAR(reason.transform().position().x, onWarrior.x, 1.0f) << "at the finger";
  Press(onWarrior, false);
  EXPECT_FALSE(reason.gameObject().activeSelf()) << "lifting the finger clears it";
  Press({2, 2}, true);  // bottom left corner: off the field in this framing
  // The check depends on the framing: if the corner does meet ground that takes a marker, the path
  // is not empty and there is no reason to show.
  if (touch->currPath.empty()) {
    EXPECT_TRUE(reason.gameObject().activeSelf());
  }
  Press({2, 2}, false);
}

TEST_F(GuidanceTest, PauseStopsTimeAndResumeRestoresItTheSoundChoiceIsTheSharedSetting) {
  Play();
  PausePanel& pause = *GameObject::Find("Canvas/PauseControl")->GetComponent<PausePanel>();
  pause.Pause();
  EXPECT_EQ(Time::timeScale, 0.0f);
  EXPECT_TRUE(pause.panel->activeSelf());
  pause.Resume();
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_FALSE(pause.panel->activeSelf());

  pause.ToggleSound();
  // The default is the opposite of the expected value here and after the second toggle, so a
  // setting that was never stored fails both checks.
  EXPECT_EQ(Prefs::GetInt(PausePanel::kMutedSetting, 0), 1);
  EXPECT_EQ(pause.soundLabel->text, "Sound: off");
  pause.ToggleSound();
  EXPECT_EQ(Prefs::GetInt(PausePanel::kMutedSetting, 1), 0);

  // Restarts out of a pause, so RestartLevel itself has to set time running and close the panel.
  pause.Pause();
  pause.RestartLevel();
  EXPECT_EQ(Time::timeScale, 1.0f);
  EXPECT_EQ(director->Level, 1) << "the same level again";
  EXPECT_FALSE(pause.panel->activeSelf());
}

}  // namespace
