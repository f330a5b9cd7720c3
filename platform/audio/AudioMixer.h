#pragma once
// The voices an audio device plays and the arithmetic of playing them: each
// voice reads its clip at the clip's own rate, resampled linearly to the
// output rate, scaled by its volume and summed.
//
// Thread-safe: the main thread starts and stops voices while an output thread
// mixes. Finished voices keep their clip until the owner thread calls Sweep,
// so samples are never freed on the output thread.

#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "platform/audio/AudioSamples.h"

// Names one playing sound; kNoVoice is never given out.
using VoiceId = std::uint32_t;
inline constexpr VoiceId kNoVoice = 0;

class AudioMixer {
 public:
  AudioMixer(int outputFrequency, int outputChannels);

  // Starts the clip from its beginning; kNoVoice for an empty clip. Volume is
  // clamped to [0, 1].
  VoiceId Play(const AudioSamples& clip, float volume, bool loop);
  void Stop(VoiceId voice);
  // A paused voice keeps its place, is neither heard nor moved on, and still
  // counts as playing: only its end or Stop finish it.
  void SetPaused(VoiceId voice, bool paused);
  [[nodiscard]] bool IsPlaying(VoiceId voice) const;
  void SetVolume(VoiceId voice, float volume);
  // Seconds into the clip of a playing voice; 0 otherwise.
  [[nodiscard]] float Time(VoiceId voice) const;

  // Fills out (whole frames of outputChannels values) with the playing voices.
  void Mix(std::span<float> out);
  // Moves every voice on by this many seconds without producing sound.
  void Skip(double seconds);
  // Releases the clips of finished voices; on the owner thread.
  void Sweep();

  [[nodiscard]] int outputFrequency() const { return outputFrequency_; }
  [[nodiscard]] int outputChannels() const { return outputChannels_; }

 private:
  struct Voice {
    VoiceId id;
    AudioSamples clip;
    float volume;
    bool loop;
    double position = 0;  // in sample frames of the clip
    bool paused = false;
    bool finished = false;
  };

  Voice* Find(VoiceId voice);
  const Voice* Find(VoiceId voice) const;
  // Moves a voice on by frames of its clip, looping or finishing at the end.
  static void Move(Voice& voice, double frames);
  void MixVoice(Voice& voice, std::span<float> out) const;

  const int outputFrequency_;
  const int outputChannels_;
  mutable std::mutex mutex_;
  std::vector<Voice> voices_;
  VoiceId lastId_ = kNoVoice;
};
