#pragma once
// An audio device without output: voices advance by the frame's real step.

#include "platform/audio/AudioDevice.h"

class SilentAudioDevice final : public AudioDevice {
 public:
  SilentAudioDevice();

  VoiceId Play(const AudioSamples& clip, float volume = 1.0f, bool loop = false) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  [[nodiscard]] bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  [[nodiscard]] float Time(VoiceId voice) const override;
  void Advance(double seconds) override;
  [[nodiscard]] bool IsSilent() const override { return true; }

 private:
  AudioMixer mixer_;
};
