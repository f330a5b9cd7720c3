#pragma once
// StageControl: a module that walks the stage scenes in a cycle of five
// ("Level1_Restart", then "Level2" to "Level5"), replacing the current scene.
// The scenes load from their bundle archive through the resource system, which
// must be started (ResourceManager::Init) first.

#include <cstdint>
#include <string>

#include "framework/app/Control.h"

class StageControl : public Control {
 public:
  static inline std::int32_t mCurrentStage = 1;
  static inline std::int32_t mCurrentTotalStage = 1;

  // Advances to the next stage of the cycle and loads its scene.
  void LoadNextScene();
  // Loads the current stage's scene again.
  void RestartCurrentScene();

  // The scene of a stage number (1 to 5).
  [[nodiscard]] static std::string SceneName(std::int32_t stage);
};
