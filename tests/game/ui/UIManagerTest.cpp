/*
 * Checks the timed button that UIManager runs: it appears after about 3 s, and a bar then runs for
 * about 1 s. A press in that time succeeds, while letting the bar run out, or pressing when none
 * is running, logs a failure, shows LoseUI and sets GameManager::isFall. That flag is static and
 * would leak into the next test, so the fixture clears it both before and after.
 */
#include <gtest/gtest.h>

#include "game/battle/GameManager.h"
#include "game/ui/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "tests/support/TestRuntime.h"

namespace {

class UIManagerTest : public RuntimeTest {
 protected:
  UIManagerTest() {
    GameManager::isFall = false;
    lose = &GameObject::Create("LoseUI");
    // The lose panel and the button start hidden, so a later change of activeSelf must come from
    // the component.
    lose->SetActive(false);
    button = &GameObject::Create("ClickButton");
    button->SetActive(false);
    GameObject& bar = GameObject::Create("ImageTime");
    GameObject& holder = GameObject::Create("UIManager");
    challenge = &holder.AddComponent<UIManager>();
    challenge->LoseUI = lose;
    challenge->clickButton = button;
    challenge->imageTime = &bar.AddComponent<Image>();
  }
  ~UIManagerTest() override { GameManager::isFall = false; }

  // Runs frames (at most 10 s) until the button's visibility changes; returns the game time then.
  float UntilButton(bool shown) {
    // At 60 frames a second 600 frames are the 10 s; the cap ends the loop if the button never
    // changes, and the check below then reports it.
    for (int frame = 0; frame < 600 && button->activeSelf() != shown; ++frame) runtime->Step();
    EXPECT_EQ(button->activeSelf(), shown);
    return Time::time;
  }

  GameObject* lose = nullptr;
  GameObject* button = nullptr;
  UIManager* challenge = nullptr;
};

TEST_F(UIManagerTest, LeftAloneTheBarFailsOnceASecondAfterTheButtonShows) {
  const float shown = UntilButton(true);
  EXPECT_NEAR(shown, 3.0f, 0.02f);
  EXPECT_TRUE(challenge->clickIsRight);
  EXPECT_FALSE(lose->activeSelf());

  const float failed = UntilButton(false);
  EXPECT_NEAR(failed - shown, 1.0f, 0.02f);
  EXPECT_EQ(Errors("失败！"), 1);
  EXPECT_TRUE(lose->activeSelf());
  EXPECT_TRUE(GameManager::isFall);
  EXPECT_FALSE(challenge->timeGo);
  EXPECT_EQ(challenge->a, 0.0f);

  const float again = UntilButton(true);
  // The wait is measured from appearance to appearance, not from the failure: shown at 3 s, failed
  // at 4 s, shown again at 6 s.
  EXPECT_NEAR(again - shown, 3.0f, 0.02f) << "the clock runs on from the last appearance";
  EXPECT_EQ(Errors("失败！"), 1) << "one failure per run of the bar";
}

TEST_F(UIManagerTest, PressWhileTheBarRunsSucceeds) {
  UntilButton(true);
  runtime->RunFor(0.5f);
  // Half of the one-second run has passed, so the bar stands at about half.
  EXPECT_NEAR(challenge->imageTime->fillAmount, 0.5f, 0.03f);
  challenge->ClickButton();
  EXPECT_EQ(console.Count(LogChannel::Info, "胜利继续！"), 1);
  EXPECT_FALSE(button->activeSelf());
  EXPECT_FALSE(challenge->timeGo);
  runtime->RunFor(1.0f);
  EXPECT_EQ(Errors("失败！"), 0) << "the stopped bar does not fail";
  EXPECT_FALSE(GameManager::isFall);
}

TEST_F(UIManagerTest, PressWithNoBarRunningFails) {
  // One frame is far short of the 3 s wait, so the button is still hidden and no bar is running
  // when the press comes.
  runtime->Step();
  challenge->ClickButton();
  EXPECT_EQ(Errors("失败！"), 1);
  EXPECT_TRUE(lose->activeSelf());
  EXPECT_TRUE(GameManager::isFall);
}

}  // namespace
