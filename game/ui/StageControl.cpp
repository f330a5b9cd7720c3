#include "game/ui/StageControl.h"

#include "framework/resources/SceneKit.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Time.h"

PLATFORM_CLASS(StageControl, "StageControl", Control)

namespace {

constexpr std::int32_t kStages = 5;

// The stage scenes come from their archive by path ("Scenes/" + name); the
// switch replaces the active scene once the new one is in.
void LoadStage(std::int32_t stage) {
  SceneKit::LoadSceneFromAssetBundle(StageControl::SceneName(stage), nullptr);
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
