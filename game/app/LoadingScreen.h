#pragma once
// LoadingScreen: what the player sees while the resource system starts — a
// dark canvas with a caption and a bar that fills with the first-run copy's
// progress. It lives in the active scene, so loading the game scene removes it.

#include <string>

#include "platform/core/Ref.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class LoadingScreen {
 public:
  // Builds the screen in the active scene.
  LoadingScreen();

  // Fills the bar to fraction (0..1) and names the file just copied.
  void SetProgress(float fraction, const std::string& file);
  [[nodiscard]] float fraction() const;

 private:
  Ref<Image> fill_;
  Ref<Text> caption_;
};
