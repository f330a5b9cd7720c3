#pragma once
// Where sounds play: the system's audio output, or a silent device that keeps
// the same clock so that sounds still start, run their length and end.
//
// AudioService owns one device, calls Advance once per frame with the real
// (unscaled) step, and plays voices on it; audio sources sit on top and hold
// voice ids. All calls from the main thread.

#include <memory>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSamples.h"

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  // The system's audio output when `output` is true and a device opens (it
  // says why not on the console otherwise), else a silent device.
  static std::unique_ptr<AudioDevice> Open(bool output);

  // Starts a sound; kNoVoice (and nothing plays) for an empty one.
  virtual VoiceId Play(const AudioSamples& clip, float volume = 1.0f, bool loop = false) = 0;
  virtual void Stop(VoiceId voice) = 0;
  // A paused voice keeps its place and still counts as playing.
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  [[nodiscard]] virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  // Seconds into its clip of a playing voice; 0 otherwise.
  [[nodiscard]] virtual float Time(VoiceId voice) const = 0;
  // Once per frame with the real step: the silent device moves its voices on
  // by it; a real output keeps its own clock and only tidies up.
  virtual void Advance(double seconds) = 0;
  [[nodiscard]] virtual bool IsSilent() const = 0;
};
