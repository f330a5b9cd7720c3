/*
 * Keeps the voices in one list under a mutex and either sums them into an output buffer or just
 * moves them on in time. Play appends a voice, Mix and Skip advance it through Move, and Stop or
 * reaching the end only sets its finished flag. Sweep later takes the flagged voices out of the
 * list. Mix and Skip both move positions, so using both on one mixer would count time twice.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace {

// A voice whose position is this close to its clip's end has ended, so that
// frame steps that add up to a clip's length in seconds end it, rounding
// errors and all.
constexpr double kEndSlackSeconds = 1e-6;

}  // namespace

AudioMixer::AudioMixer(int outputFrequency, int outputChannels)
    : outputFrequency_(std::max(outputFrequency, 1)),
      outputChannels_(std::max(outputChannels, 1)) {}

VoiceId AudioMixer::Play(const AudioSamples& clip, float volume, bool loop) {
  if (clip.empty()) return kNoVoice;
  // Sweep locks the same non-recursive mutex, so it has to run before the lock below is taken.
  Sweep();
  std::lock_guard lock(mutex_);
  // The counter may wrap after 32 bits; 0 is then skipped because it means no voice.
  if (++lastId_ == kNoVoice) ++lastId_;
  voices_.push_back(Voice{lastId_, clip, std::clamp(volume, 0.0f, 1.0f), loop});
  // A clip can be non-empty and still have no frames. Finishing it here keeps Move from taking
  // fmod by 0 and MixVoice from reading frame -1.
  if (clip.samples() == 0) voices_.back().finished = true;
  return lastId_;
}

void AudioMixer::Stop(VoiceId voice) {
  std::lock_guard lock(mutex_);
  if (Voice* playing = Find(voice)) playing->finished = true;
}

void AudioMixer::SetPaused(VoiceId voice, bool paused) {
  std::lock_guard lock(mutex_);
  if (Voice* playing = Find(voice)) playing->paused = paused;
}

bool AudioMixer::IsPlaying(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  const Voice* playing = Find(voice);
  return playing && !playing->finished;
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
  std::lock_guard lock(mutex_);
  if (Voice* playing = Find(voice)) playing->volume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioMixer::Time(VoiceId voice) const {
  std::lock_guard lock(mutex_);
  const Voice* playing = Find(voice);
  if (!playing || playing->finished) return 0.0f;
  return static_cast<float>(playing->position / playing->clip.frequency());
}

void AudioMixer::Mix(std::span<float> out) {
  std::fill(out.begin(), out.end(), 0.0f);
  std::lock_guard lock(mutex_);
  for (Voice& voice : voices_) {
    if (!voice.finished && !voice.paused) MixVoice(voice, out);
  }
  // Limits the finished sum, not each voice: two voices at 0.8 add up to 1.6 and come out as 1.
  for (float& sample : out) sample = std::clamp(sample, -1.0f, 1.0f);
}

void AudioMixer::Skip(double seconds) {
  std::lock_guard lock(mutex_);
  for (Voice& voice : voices_) {
    // Position counts the clip's own frames, so 0.5 s moves a 44100 Hz clip on by 22050.
    if (!voice.finished && !voice.paused) Move(voice, seconds * voice.clip.frequency());
  }
}

void AudioMixer::Sweep() {
  std::vector<Voice> finished;  // destroyed after the lock is released
  {
    std::lock_guard lock(mutex_);
    // Unlike remove_if, a partition keeps the finished voices intact at the tail, so they can be
    // moved out whole.
    const auto end = std::stable_partition(voices_.begin(), voices_.end(),
                                           [](const Voice& voice) { return !voice.finished; });
    finished.assign(std::make_move_iterator(end), std::make_move_iterator(voices_.end()));
    voices_.erase(end, voices_.end());
  }
}

AudioMixer::Voice* AudioMixer::Find(VoiceId voice) {
  const auto it = std::ranges::find(voices_, voice, &Voice::id);
  return it == voices_.end() ? nullptr : &*it;
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId voice) const {
  const auto it = std::ranges::find(voices_, voice, &Voice::id);
  return it == voices_.end() ? nullptr : &*it;
}

void AudioMixer::Move(Voice& voice, double frames) {
  voice.position += frames;
  const double length = voice.clip.samples();
  if (voice.position < length - kEndSlackSeconds * voice.clip.frequency()) return;
  if (voice.loop) {
    // The overshoot carries into the next pass: with 100 frames, position 250 becomes 50. The max
    // turns a position within the slack just short of the end into 0 rather than a negative one.
    voice.position = std::fmod(std::max(voice.position - length, 0.0), length);
  } else {
    voice.finished = true;
  }
}

void AudioMixer::MixVoice(Voice& voice, std::span<float> out) const {
  const std::span<const float> samples = voice.clip.data();
  const int channels = voice.clip.channels();
  const int frames = voice.clip.samples();
  // Clip frames per output frame: a 24000 Hz clip on a 48000 Hz output moves by 0.5.
  const double step = static_cast<double>(voice.clip.frequency()) / outputFrequency_;
  // Sample c of frame f, with the frame after the last one being the first
  // (looping) or a copy of the last.
  auto at = [&](int f, int c) {
    if (f >= frames) f = voice.loop ? f - frames : frames - 1;
    return samples[static_cast<std::size_t>(f * channels + c)];
  };
  const std::size_t outFrames = out.size() / static_cast<std::size_t>(outputChannels_);
  for (std::size_t frame = 0; frame < outFrames && !voice.finished; ++frame) {
    const int index = static_cast<int>(voice.position);
    // Position 10.25 blends three quarters of frame 10 with a quarter of frame 11.
    const auto weight = static_cast<float>(voice.position - index);
    for (int c = 0; c < outputChannels_; ++c) {
      float value;
      if (channels == outputChannels_) {
        value = at(index, c) + (at(index + 1, c) - at(index, c)) * weight;
      } else if (channels == 1) {
        value = at(index, 0) + (at(index + 1, 0) - at(index, 0)) * weight;
      } else {  // a stereo clip on a mono output: both sides averaged
        const float now = (at(index, 0) + at(index, 1)) * 0.5f;
        const float next = (at(index + 1, 0) + at(index + 1, 1)) * 0.5f;
        value = now + (next - now) * weight;
      }
      out[frame * static_cast<std::size_t>(outputChannels_) + static_cast<std::size_t>(c)] +=
          value * voice.volume;
    }
    // May finish the voice, which ends the loop; the rest of the buffer keeps what other voices
    // added.
    Move(voice, step);
  }
}
