#include "game/ui/StageControl.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"

PLATFORM_CLASS(StageControl, "StageControl", Control)

namespace {

constexpr std::int32_t kStages = 5;

void LoadStage(std::int32_t stage) {
  SceneManager::LoadScene(StageControl::SceneName(stage), LoadSceneMode::Single);
  Time::timeScale = 1;
}

}  // namespace

std::string StageControl::SceneName(std::int32_t stage) {
  return stage == 1 ? "Level1_Restart" : "Level" + std::to_string(stage);
}

void StageControl::LoadNextScene() {
  mCurrentTotalStage += 1;
  mCurrentStage += 1;
  if (mCurrentStage > kStages) mCurrentStage -= kStages;
  LoadStage(mCurrentStage);
}

void StageControl::RestartCurrentScene() { LoadStage(mCurrentStage); }
