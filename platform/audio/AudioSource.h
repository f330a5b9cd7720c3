#pragma once
// AudioSource: a behaviour that plays its clip (Play, Pause, Stop) and any
// number of overlapping one-shot clips on the runtime's audio device.
//
// Only an enabled source on an active object plays; disabling it, deactivating
// its object or destroying it stops every sound it plays. With playOnAwake the
// clip starts each time the source is enabled. isPlaying changes only between
// frames: the audio service notes ended sounds at the end of each frame, so a
// clip of length L started in one frame's Update reads as stopped in the first
// Update at least L seconds of real time later.

#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class AudioDevice;

class AudioSource : public Behaviour {
 public:
  Ref<AudioClip> clip;
  float volume = 1.0f;  // 0 to 1; changes apply from the end of the frame
  bool loop = false;    // read when the clip starts
  bool playOnAwake = true;
  bool mute = false;

  // Starts the clip from its beginning, replacing what it was playing (one-shots
  // go on). Without a clip nothing plays.
  void Play();
  // Stops the clip and every one-shot.
  void Stop();
  // Holds every sound of the source in its place; UnPause goes on from there.
  void Pause();
  void UnPause();
  // Plays another clip once, at volume x volumeScale, beside the source's clip.
  void PlayOneShot(const Ref<AudioClip>& oneShotClip, float volumeScale = 1.0f);

  // Whether the clip or a one-shot is sounding (not while paused).
  [[nodiscard]] bool isPlaying() const;
  // Seconds into the clip; 0 when it is not playing.
  [[nodiscard]] float time() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class AudioService;

  struct OneShot {
    VoiceId voice;
    float volumeScale;
  };

  // Once per frame, after the device moved on: forgets ended sounds and
  // applies volume and mute.
  void Refresh(AudioDevice& device);
  // False, after a warning, when the source may not play now.
  bool CanPlay(const char* what) const;
  [[nodiscard]] float level() const { return mute ? 0.0f : volume; }

  VoiceId voice_ = kNoVoice;
  std::vector<OneShot> oneShots_;
  bool paused_ = false;
};
