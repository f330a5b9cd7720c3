/*
 * Connects the buttons to a pause state that freezes game time. Start hides the panel and
 * registers the click handlers; Pause saves the time scale and Resume puts it back, with paused_
 * keeping the two paired. The sound button works apart from that state, on a stored setting.
 */
#include "game/ui/PausePanel.h"

#include "game/battle/PlayerManager.h"
#include "game/ui/UIEventListener.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/Text.h"

PLATFORM_COMPONENT(PausePanel, Behaviour, FIELD(pauseButton), FIELD(panel), FIELD(resumeButton), FIELD(restartButton),
                   FIELD(soundButton), FIELD(soundLabel))

namespace {

template <class Action>
void OnClick(const Ref<GameObject>& target, const Ref<PausePanel>& self, Action action) {
  if (!target) return;
  UIEventListener::GET(*target).OnClick += [self, action](GameObject&) {
    // The handler lives on the button's listener and may outlast the panel, hence the test on each
    // click.
    if (self) action(*self);
  };
}

}  // namespace

void PausePanel::Start() {
  if (panel) panel->SetActive(false);
  const Ref<PausePanel> self(this);
  OnClick(pauseButton, self, [](PausePanel& p) { p.Pause(); });
  OnClick(resumeButton, self, [](PausePanel& p) { p.Resume(); });
  OnClick(restartButton, self, [](PausePanel& p) { p.RestartLevel(); });
  OnClick(soundButton, self, [](PausePanel& p) { p.ToggleSound(); });
  ShowSound();
}

void PausePanel::Pause() {
  // A second pause would save the scale 0, and Resume would then leave the game frozen.
  if (paused_) return;
  paused_ = true;
  timeScaleBefore_ = Time::timeScale;
  Time::timeScale = 0;
  if (panel) panel->SetActive(true);
}

void PausePanel::Resume() {
  if (!paused_) return;
  paused_ = false;
  Time::timeScale = timeScaleBefore_;
  if (panel) panel->SetActive(false);
}

void PausePanel::RestartLevel() {
  // Restores the time scale before the reset; without a pause it does nothing.
  Resume();
  PlayerManager* director = PlayerManager::_Instantiate.Get();
  // Before the first level there is nothing to restart.
  if (director != nullptr && director->Level >= 1) director->ResetCuttlevel();
}

void PausePanel::ToggleSound() {
  Prefs::SetInt(kMutedSetting, Prefs::GetInt(kMutedSetting, 0) != 0 ? 0 : 1);
  ShowSound();
}

void PausePanel::ShowSound() {
  if (soundLabel) soundLabel->text = Prefs::GetInt(kMutedSetting, 0) != 0 ? "Sound: off" : "Sound: on";
}
