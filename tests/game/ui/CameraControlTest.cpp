/*
 * Checks how CameraControl binds its camera references: it takes over what the scene already
 * holds, and makes a main camera of its own only when there is none. One test enters through
 * OnAppInit, the other through Init, and both then read the reference fields.
 */
#include <gtest/gtest.h>

#include "game/ui/CameraControl.h"
#include "game/ui/CameraFollow.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "tests/support/TestRuntime.h"

namespace {

using CameraControlTest = RuntimeTest;

TEST_F(CameraControlTest, FindsTheScenesCamerasAndTheFollower) {
  GameObject& main = GameObject::Create("Main Camera");
  Camera& mainCamera = main.AddComponent<Camera>();
  CameraFollow& follow = main.AddComponent<CameraFollow>();
  Camera& uiCamera = GameObject::Create("UI Camera").AddComponent<Camera>();
  CameraControl control;
  control.OnAppInit();
  EXPECT_EQ(control.mMainCamera, &mainCamera);
  EXPECT_EQ(control.mUICamera, &uiCamera);
  EXPECT_EQ(control.mCameraFollow, &follow);
  // The follower sits on the main camera's object, so the setup makes two objects; a third would
  // mean a camera was created although one was found.
  EXPECT_EQ(runtime->LiveObjects().size(), 2u) << "nothing created";
}

TEST_F(CameraControlTest, CreatesALastingMainCameraWhenTheSceneHasNone) {
  CameraControl control;
  control.Init();
  ASSERT_TRUE(control.mMainCamera);
  GameObject& created = control.mMainCamera->gameObject();
  EXPECT_EQ(created.name(), "Main Camera");
  EXPECT_EQ(created.tag(), "MainCamera");
  EXPECT_EQ(control.mMainCamera->clearFlags, CameraClearFlags::SolidColor);
  // The scene handle shows where the object was put: in the lasting scene, not the active one.
  EXPECT_EQ(created.scene().handle, Scene::kLasting);
  EXPECT_EQ(Camera::main(), control.mMainCamera.Get());
  EXPECT_FALSE(control.mUICamera);
  EXPECT_FALSE(control.mCameraFollow);
}

}  // namespace
