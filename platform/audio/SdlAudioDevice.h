#pragma once
// The system's audio output through SDL: SDL's audio thread pulls mixed
// samples from the voices, so they advance in real time by themselves.

#include <SDL.h>

#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

class SdlAudioDevice final : public AudioDevice {
 public:
  // Opens the default output; nullptr with the reason in `why` when none opens.
  static std::unique_ptr<SdlAudioDevice> Open(std::string& why);
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  VoiceId Play(const AudioSamples& clip, float volume = 1.0f, bool loop = false) override;
  void Stop(VoiceId voice) override;
  void SetPaused(VoiceId voice, bool paused) override;
  [[nodiscard]] bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  [[nodiscard]] float Time(VoiceId voice) const override;
  void Advance(double seconds) override;
  [[nodiscard]] bool IsSilent() const override { return false; }

 private:
  SdlAudioDevice() = default;
  static void Fill(void* self, Uint8* stream, int length);

  std::unique_ptr<AudioMixer> mixer_;  // made once the output's rate is known
  SDL_AudioDeviceID device_ = 0;
};
