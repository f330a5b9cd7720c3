/*
 * Turns a source's settings into voices on the shared device and remembers their ids: one for the
 * clip and a list for one-shots. Play and PlayOneShot store ids, Pause and UnPause apply one flag
 * to all of them, and Refresh drops the ids whose voices have ended and sends the current volume
 * to the rest. The playing state is read from the stored ids, not from the device.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <string>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioService.h"
#include "platform/console/Console.h"
#include "platform/core/ClassRegistry.h"

namespace {

AudioDevice& Device() { return Runtime::Current().Service<AudioService>().device(); }

// The device, or nullptr before any source was enabled (so nothing plays).
AudioDevice* DeviceIfOpen() {
  AudioService* service =
      Runtime::Exists() ? Runtime::Current().FindService<AudioService>() : nullptr;
  return service ? &service->device() : nullptr;
}

}  // namespace

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  AudioDevice& device = Device();
  device.Stop(voice_);
  voice_ = kNoVoice;
  // Lets held one-shots go on and clears paused_, which would otherwise make isPlaying false while
  // the new clip sounds. The old clip stays silent because voice_ is already cleared.
  UnPause();
  if (clip) voice_ = device.Play(clip->audioSamples(), level(), loop);
}

void AudioSource::Stop() {
  AudioDevice* device = DeviceIfOpen();
  if (!device) return;
  device->Stop(voice_);
  for (const OneShot& shot : oneShots_) device->Stop(shot.voice);
  voice_ = kNoVoice;
  oneShots_.clear();
  paused_ = false;
}

void AudioSource::Pause() {
  AudioDevice* device = DeviceIfOpen();
  // An idle source is not marked paused; if it were, a later PlayOneShot would start held.
  if (!device || paused_ || !isPlaying()) return;
  paused_ = true;
  device->SetPaused(voice_, true);
  for (const OneShot& shot : oneShots_) device->SetPaused(shot.voice, true);
}

void AudioSource::UnPause() {
  AudioDevice* device = DeviceIfOpen();
  if (!device || !paused_) return;
  paused_ = false;
  device->SetPaused(voice_, false);
  for (const OneShot& shot : oneShots_) device->SetPaused(shot.voice, false);
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& oneShotClip, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  if (!oneShotClip) {
    Console::Warning("AudioSource '" + name() + "': PlayOneShot was given no clip");
    return;
  }
  AudioDevice& device = Device();
  // Volume 0.5 with scale 0.5 starts at 0.25. The scale is stored with the id so that Refresh can
  // work out the product again when volume changes.
  const VoiceId voice = device.Play(oneShotClip->audioSamples(), level() * volumeScale, false);
  if (voice == kNoVoice) return;
  if (paused_) device.SetPaused(voice, true);  // heard once the source goes on
  oneShots_.push_back({voice, volumeScale});
}

bool AudioSource::isPlaying() const {
  // An ended voice still counts here until Refresh clears its id.
  return !paused_ && (voice_ != kNoVoice || !oneShots_.empty());
}

float AudioSource::time() const {
  const AudioDevice* device = DeviceIfOpen();
  return device && voice_ != kNoVoice ? device->Time(voice_) : 0.0f;
}

void AudioSource::OnEnable() {
  Runtime::Current().Service<AudioService>().Add(*this);
  if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
  // Comes before Remove and also clears the paused state, so the source starts fresh when enabled
  // again.
  Stop();
  if (AudioService* service = Runtime::Current().FindService<AudioService>())
    service->Remove(*this);
}

void AudioSource::Refresh(AudioDevice& device) {
  if (voice_ != kNoVoice && !device.IsPlaying(voice_)) voice_ = kNoVoice;
  std::erase_if(oneShots_, [&](const OneShot& shot) { return !device.IsPlaying(shot.voice); });
  // Mute only sends volume 0. The voice keeps moving, so after unmuting the clip is heard from
  // further on.
  if (voice_ != kNoVoice) device.SetVolume(voice_, level());
  for (const OneShot& shot : oneShots_) device.SetVolume(shot.voice, level() * shot.volumeScale);
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Console::Warning("AudioSource '" + name() + "': " + what +
                   " ignored, the source is disabled or its object inactive");
  return false;
}

PLATFORM_COMPONENT(AudioSource, Behaviour, FIELD(clip), FIELD(volume), FIELD(loop),
                   FIELD(playOnAwake), FIELD(mute))
