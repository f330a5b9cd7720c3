/*
 * Checks that progress given to the loading screen reaches both its bar and its caption.
 */
#include "game/app/LoadingScreen.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "tests/support/TestRuntime.h"

namespace {

class LoadingScreenTest : public RuntimeTest {};

TEST_F(LoadingScreenTest, TheBarFollowsTheCopyAndTheCaptionNamesTheFile) {
  LoadingScreen screen;
  ASSERT_NE(GameObject::Find("LoadingScreen"), nullptr);
  EXPECT_FLOAT_EQ(screen.fraction(), 0.0f);
  // The caption keeps only the last part of the path: /data/Android/stages.ab is shown as
  // stages.ab.
  screen.SetProgress(0.4f, "/data/Android/stages.ab");
  runtime->Step();
  EXPECT_FLOAT_EQ(screen.fraction(), 0.4f);
  const GameObject* caption = GameObject::Find("Caption");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->GetComponent<Text>()->text, "Loading stages.ab");
}

}  // namespace
