#pragma once
// An audio device without output: voices advance by the frame's real step.
// It keeps a log of the sounds it was asked to play, so tests and headless
// checks can see what the game would have let the player hear.

#include <deque>
#include <string>

#include "platform/audio/AudioDevice.h"

class SilentAudioDevice final : public AudioDevice {
 public:
  // One sound started, by the name of its clip.
  struct Played {
    std::string clip;
    float volume = 1.0f;
    bool loop = false;
  };
  // Sounds kept in the log, newest last.
  static constexpr std::size_t kLogSize = 256;

  SilentAudioDevice();

  VoiceId Play(const AudioSamples& clip, float volume = 1.0f, bool loop = false) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  [[nodiscard]] bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  [[nodiscard]] float Time(VoiceId voice) const override;
  void Advance(double seconds) override;
  [[nodiscard]] bool IsSilent() const override { return true; }

  // The sounds that started (empty clips start nothing and are not logged).
  [[nodiscard]] const std::deque<Played>& played() const { return played_; }

 private:
  AudioMixer mixer_;
  std::deque<Played> played_;
};
