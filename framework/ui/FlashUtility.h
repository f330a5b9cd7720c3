#pragma once
// FlashUtility: makes an object blink by pulsing the main colour of every
// renderer on it and below it. Each frame of a flash steps the colour by 0.1
// on every channel, down from white to grey (0.5) and back up, so a swing
// takes 5 frames each way whatever the frame rate; when the flash time is used
// up every renderer is white again. Our renderers' material is their colour,
// so MAIN_COLOR names MeshRenderer::color.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class MeshRenderer;

class FlashUtility : public Behaviour {
 public:
  static constexpr const char* MAIN_COLOR = "_Color";

  std::vector<Ref<MeshRenderer>> Renderer;  // found when the component is created
  bool enableFlash = false;
  float flashTime = 0;  // seconds of flashing left
  bool isAdd = false;   // brightening rather than darkening

  // Flashes for time seconds (at least one frame).
  void Flash(float time);

  void Awake() override;
  void Update() override;

 private:
  void Step();
  void ResetToWhite();
};
