#pragma once
// PausePanel: the pause button's panel. Pausing stops game time and shows the
// panel; it offers resume, restart of the current level and sound on or off.
// The sound choice is the setting kMutedSetting (1 = muted), which the audio
// side reads. Quitting stays with Escape and the window's close, which save.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class GameObject;
class Text;

class PausePanel : public Behaviour {
 public:
  static constexpr const char* kMutedSetting = "bastion.sound.muted";

  Ref<GameObject> pauseButton;  // in the battle interface; opens the panel
  Ref<GameObject> panel;        // hidden at start
  Ref<GameObject> resumeButton;
  Ref<GameObject> restartButton;
  Ref<GameObject> soundButton;
  Ref<Text> soundLabel;  // "Sound: on" or "Sound: off"

  void Pause();
  void Resume();
  // Plays the current level again from its first wave.
  void RestartLevel();
  void ToggleSound();
  [[nodiscard]] bool paused() const { return paused_; }

  void Start() override;

 private:
  void ShowSound();
  bool paused_ = false;
  float timeScaleBefore_ = 1;
};
