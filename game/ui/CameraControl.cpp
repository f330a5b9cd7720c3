/*
 * Finds the cameras by object name and keeps references to them, creating a main camera that
 * outlasts scene loads if no object has its name. Running Init again replaces all three
 * references.
 */
#include "game/ui/CameraControl.h"

#include "game/ui/CameraFollow.h"
#include "platform/camera/Camera.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"

PLATFORM_CLASS(CameraControl, "CameraControl", Control)

namespace {

constexpr const char* kMainCamera = "Main Camera";
constexpr const char* kUICamera = "UI Camera";

Camera& CreateMainCamera() {
  GameObject& object = GameObject::Create(kMainCamera);
  Camera& camera = object.AddComponent<Camera>();
  object.SetTag("MainCamera");
  camera.clearFlags = CameraClearFlags::SolidColor;
  Object::DontDestroyOnLoad(&object);
  return camera;
}

}  // namespace

void CameraControl::OnAppInit() { Init(); }

void CameraControl::Init() {
  GameObject* main = GameObject::Find(kMainCamera);
  // An object of that name without a Camera gives null; only a missing object leads to a new
  // camera.
  mMainCamera = main ? main->GetComponent<Camera>() : &CreateMainCamera();
  GameObject* ui = GameObject::Find(kUICamera);
  mUICamera = ui ? ui->GetComponent<Camera>() : nullptr;
  // A camera created above has no CameraFollow, so this is null then.
  mCameraFollow = main ? main->GetComponent<CameraFollow>() : nullptr;
}
