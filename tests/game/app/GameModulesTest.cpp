/*
 * Starts the game's modules twice and checks that the first start creates them in order and the
 * second adds none.
 */
#include <gtest/gtest.h>

#include "framework/app/ModuleBase.h"
#include "game/app/GameModules.h"
#include "game/ui/CameraControl.h"
#include "game/ui/StageControl.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "tests/support/TestRuntime.h"

namespace {

using GameModulesTest = RuntimeTest;

// Modules live for the whole process, so this one test sees them all.
TEST_F(GameModulesTest, CreatesEachModuleOnceAndStartsThemInOrder) {
  // Must exist before Start, because the camera module picks it up while it is initialised.
  Camera& camera = GameObject::Create("Main Camera").AddComponent<Camera>();
  GameModules::Start();
  // This is a reference, so its size after the second Start is the current one, to compare with
  // the count copied below.
  const auto& modules = ModuleBase::ModuleList();
  const std::size_t count = modules.size();
  auto index = [&](const ModuleBase& module) { return std::find(modules.begin(), modules.end(), &module) - modules.begin(); };
  auto& cameraControl = ModuleBase::Get<CameraControl>();
  EXPECT_LT(index(cameraControl), index(ModuleBase::Get<StageControl>()));
  EXPECT_EQ(cameraControl.mMainCamera, &camera) << "OnAppInit ran with the scene loaded";

  GameModules::Start();
  EXPECT_EQ(modules.size(), count) << "no second module of a class";
  EXPECT_EQ(Errors("key exist!"), 0);
}

}  // namespace
