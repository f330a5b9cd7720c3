#pragma once
// A headless runtime on the real content folder (assets/), with a temporary
// data folder and a captured console.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/console/Console.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "tests/support/TestRuntime.h"

class GameSceneFixture : public ::testing::Test {
 protected:
  GameSceneFixture() {
    Application::SetDataPath(Assets());
    RuntimeOptions options;
    options.assetsFolder = Assets();
    options.dataFolder = data.path();
    runtime = std::make_unique<Runtime>(options);
  }

  static std::filesystem::path Assets() { return std::filesystem::path(BASTION_SOURCE_DIR) / "assets"; }
  // Loads a scene of the content; false when it is missing or did not load cleanly.
  bool Load(const std::string& scene) {
    if (!SceneManager::CanLoad(scene)) return false;
    SceneManager::LoadScene(scene);
    return SceneManager::GetActiveScene().name() == scene && console.Count(LogChannel::Error, ".json") == 0;
  }

  TempFolder data;
  ConsoleCapture console;
  std::unique_ptr<Runtime> runtime;
};
