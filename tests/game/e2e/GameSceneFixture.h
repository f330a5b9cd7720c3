#pragma once
// A headless runtime on the real content folder (assets/), with a temporary
// data folder and a captured console.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourcePathConfig.h"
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
  ~GameSceneFixture() override {
    QV::ResourceManager::Destroy();
    runtime.reset();
    Application::SetStreamingAssetsPath({});
    QV::ResourcePathConfig::Reset();
  }

  // Starts the resource system on the packaged folder the build writes next
  // to the game; false when it does not come up.
  bool StartResources() {
    Application::SetPersistentDataPath(data.path());
    Application::SetStreamingAssetsPath(std::filesystem::path(BASTION_BINARY_DIR) / "app/bastion/packaged");
    QV::ResourcePathConfig::Reset();
    bool ready = false;
    QV::ResourceManager::Instance().Init([&ready] { ready = true; }, nullptr);
    return StepUntil([&] { return ready; });
  }
  // Runs frames until done(); archives open off the main thread, so frames
  // wait a little for them, within a bound.
  bool StepUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      runtime->Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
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
