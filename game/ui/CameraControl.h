#pragma once
// CameraControl: a module that, at application start, finds the main camera
// (or creates one that lasts across scene loads) and the interface camera.

#include "framework/app/Control.h"
#include "platform/core/Ref.h"

class Camera;
class CameraFollow;

class CameraControl : public Control {
 public:
  Ref<Camera> mMainCamera;
  Ref<Camera> mUICamera;  // empty when the scene has no "UI Camera"
  Ref<CameraFollow> mCameraFollow;

  void OnAppInit() override;
  // Finds or creates "Main Camera" and looks up "UI Camera".
  void Init();
};
