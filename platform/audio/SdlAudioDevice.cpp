/*
 * Connects an AudioMixer to SDL's callback thread. Open starts the audio subsystem, opens a
 * device, builds the mixer from the rate and channels obtained, and only then unpauses, since Fill
 * uses the mixer without a null check. From there Fill pulls samples on SDL's thread while the
 * other methods pass calls on to the mixer, whose lock keeps the two apart.
 */
#include "platform/audio/SdlAudioDevice.h"

#include <span>

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(std::string& why) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());  // quits the subsystem if dropped
  SDL_AudioSpec wanted{};
  wanted.freq = 48000;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  // 1024 frames at 48000 Hz are about 21 ms of sound per callback.
  wanted.samples = 1024;
  wanted.callback = &SdlAudioDevice::Fill;
  wanted.userdata = device.get();
  SDL_AudioSpec obtained{};
  // The rate may follow the hardware; SDL converts the format and channels.
  const int allowed = SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_SAMPLES_CHANGE;
  device->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, allowed);
  if (device->device_ == 0) {
    why = SDL_GetError();
    return nullptr;
  }
  // A device opens paused: Fill is not called before the mixer exists.
  device->mixer_ = std::make_unique<AudioMixer>(obtained.freq, obtained.channels);
  SDL_PauseAudioDevice(device->device_, 0);
  return device;
}

SdlAudioDevice::~SdlAudioDevice() {
  // Must come before mixer_ is destroyed, which happens after this body, because Fill may be using
  // it until the close returns.
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // waits for the audio thread
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Fill(void* self, Uint8* stream, int length) {
  auto* samples = reinterpret_cast<float*>(stream);
  // SDL gives the length in bytes: 1024 stereo float frames are 8192 bytes, or 2048 values.
  static_cast<SdlAudioDevice*>(self)->mixer_->Mix(
      std::span<float>(samples, static_cast<std::size_t>(length) / sizeof(float)));
}

VoiceId SdlAudioDevice::Play(const AudioSamples& clip, float volume, bool loop) {
  return mixer_->Play(clip, volume, loop);
}

void SdlAudioDevice::Stop(VoiceId voice) { mixer_->Stop(voice); }

void SdlAudioDevice::SetPaused(VoiceId voice, bool paused) { mixer_->SetPaused(voice, paused); }

bool SdlAudioDevice::IsPlaying(VoiceId voice) const { return mixer_->IsPlaying(voice); }

void SdlAudioDevice::SetVolume(VoiceId voice, float volume) { mixer_->SetVolume(voice, volume); }

float SdlAudioDevice::Time(VoiceId voice) const { return mixer_->Time(voice); }

// The step is ignored because Mix already moves the voices; applying it too would run them at
// double speed.
void SdlAudioDevice::Advance(double) { mixer_->Sweep(); }
