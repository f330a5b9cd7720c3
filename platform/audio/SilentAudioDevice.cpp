/*
 * Plays voices on a mixer that is never asked to mix: Advance skips them forward by the given
 * step, then sweeps out the finished ones. Play also logs each sound that got a voice.
 */
#include "platform/audio/SilentAudioDevice.h"

// The rate is not heard; voices move on in their clips' own frames.
SilentAudioDevice::SilentAudioDevice() : mixer_(48000, 2) {}

VoiceId SilentAudioDevice::Play(const AudioSamples& clip, float volume, bool loop) {
  const VoiceId voice = mixer_.Play(clip, volume, loop);
  if (voice == kNoVoice) return voice;
  // At 256 entries the oldest makes room for the new one.
  if (played_.size() == kLogSize) played_.pop_front();
  played_.push_back({clip.name(), volume, loop});
  return voice;
}

void SilentAudioDevice::Stop(VoiceId voice) { mixer_.Stop(voice); }

void SilentAudioDevice::SetPaused(VoiceId voice, bool paused) { mixer_.SetPaused(voice, paused); }

bool SilentAudioDevice::IsPlaying(VoiceId voice) const { return mixer_.IsPlaying(voice); }

void SilentAudioDevice::SetVolume(VoiceId voice, float volume) { mixer_.SetVolume(voice, volume); }

float SilentAudioDevice::Time(VoiceId voice) const { return mixer_.Time(voice); }

void SilentAudioDevice::Advance(double seconds) {
  // A zero or negative step moves nothing, but stopped voices are still swept.
  if (seconds > 0) mixer_.Skip(seconds);
  mixer_.Sweep();
}
