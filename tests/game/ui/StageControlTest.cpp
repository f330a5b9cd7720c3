#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/StageControl.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "tests/support/TestRuntime.h"

namespace {

class StageControlTest : public RuntimeTest {
 protected:
  StageControlTest() {
    StageControl::mCurrentStage = 1;
    StageControl::mCurrentTotalStage = 1;
    for (const char* name : {"Level1_Restart", "Level2", "Level3", "Level4", "Level5"})
      WriteAsset(std::string("scenes/") + name + ".scene.json",
                 std::string(R"({"objects": [{"name": "Stage )") + name + R"("}]})");
  }
  ~StageControlTest() override {
    StageControl::mCurrentStage = 1;
    StageControl::mCurrentTotalStage = 1;
  }
  StageControl stage;
};

TEST_F(StageControlTest, FiveAdvancesCycleThroughTheStagesBackToTheFirst) {
  std::vector<std::string> loaded;
  for (int i = 0; i < 5; ++i) {
    Time::timeScale = 0;
    stage.LoadNextScene();
    runtime->Step();
    loaded.push_back(SceneManager::GetActiveScene().name());
    EXPECT_EQ(Time::timeScale, 1.0f);
  }
  EXPECT_EQ(loaded, (std::vector<std::string>{"Level2", "Level3", "Level4", "Level5", "Level1_Restart"}));
  EXPECT_EQ(StageControl::mCurrentStage, 1);
  EXPECT_EQ(StageControl::mCurrentTotalStage, 6);
  EXPECT_EQ(SceneManager::sceneCount(), 1) << "each load replaces the scene before";
}

TEST_F(StageControlTest, RestartReloadsTheCurrentStage) {
  stage.LoadNextScene();
  runtime->Step();
  GameObject* before = GameObject::Find("Stage Level2");
  ASSERT_NE(before, nullptr);
  const Ref<GameObject> old = before;
  stage.RestartCurrentScene();
  runtime->Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level2");
  EXPECT_FALSE(old) << "the stage was loaded anew";
  EXPECT_NE(GameObject::Find("Stage Level2"), nullptr);
  EXPECT_EQ(StageControl::mCurrentTotalStage, 2);
}

}  // namespace
