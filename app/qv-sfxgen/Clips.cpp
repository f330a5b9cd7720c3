#include "app/qv-sfxgen/Clips.h"

#include <array>

#include "app/qv-sfxgen/Synth.h"

namespace {

constexpr int kRate = 22050;
constexpr float kPeak = 0.8f;

// Equal-tempered pitch of a note `semitones` away from A4.
constexpr float Note(int semitones) {
  float hz = 440;
  for (int i = 0; i < semitones; ++i) hz *= 1.0594631f;
  for (int i = 0; i > semitones; --i) hz /= 1.0594631f;
  return hz;
}

// Blades meeting, twice; it loops while the squad fights.
Track Fight() {
  Track track(kRate, 0.6f);
  for (float at : {0.0f, 0.3f}) {
    track.Noise(at, 0.12f, 0.9f, 0.03f, 0.6f);
    track.Tone(at, 0.25f, 2300, 2100, 0.35f, 0.06f);
    track.Tone(at, 0.25f, 3450, 3300, 0.2f, 0.05f);
  }
  track.Normalize(kPeak);
  return track;
}

Track Click() {
  Track track(kRate, 0.06f);
  track.Tone(0, 0.06f, 1400, 900, 1, 0.015f);
  track.Normalize(kPeak);
  return track;
}

// Eight seconds that loop: a pentatonic tune over a plucked bass.
Track Music() {
  constexpr float kBeat = 0.5f;
  constexpr std::array<int, 16> kTune{3, 5, 7, 10, 7, 5, 3, 0, 3, 5, 7, 12, 10, 7, 5, 3};
  constexpr std::array<int, 4> kBass{-21, -16, -14, -19};
  Track track(kRate, kBeat * float(kTune.size()));
  for (std::size_t i = 0; i < kTune.size(); ++i) {
    const float at = kBeat * float(i);
    track.Tone(at, kBeat, Note(kTune[i]), Note(kTune[i]), 0.35f, 0.25f);
    track.Tone(at, kBeat, Note(kTune[i] + 12), Note(kTune[i] + 12), 0.08f, 0.12f);
  }
  for (std::size_t bar = 0; bar < 4; ++bar)
    for (int beat = 0; beat < 4; ++beat)
      track.Buzz(kBeat * float(bar * 4 + beat), kBeat, Note(kBass[bar]), 0.18f, 0.15f);
  track.Normalize(0.6f);
  return track;
}

Track Win() {
  Track track(kRate, 1.0f);
  const std::array<int, 4> arpeggio{3, 7, 10, 15};  // C5 E5 G5 C6
  for (std::size_t i = 0; i < arpeggio.size(); ++i) {
    const float at = 0.11f * float(i);
    track.Tone(at, 1.0f - at, Note(arpeggio[i]), Note(arpeggio[i]), 0.5f, 0.35f);
  }
  track.Normalize(kPeak);
  return track;
}

Track Lose() {
  Track track(kRate, 1.3f);
  const std::array<int, 3> falling{-2, -5, -9};  // G4 E4 C4
  for (std::size_t i = 0; i < falling.size(); ++i) {
    const float at = 0.3f * float(i);
    const float hz = Note(falling[i]);
    const bool last = i + 1 == falling.size();
    track.Buzz(at, last ? 0.7f : 0.3f, hz, 0.4f, last ? 0.4f : 0.2f);
    if (last) track.Tone(at, 0.7f, hz, hz * 0.8f, 0.3f, 0.4f);
  }
  track.Normalize(kPeak);
  return track;
}

// A rush of air and a rising chime as an enemy runs through a gate.
Track Gate() {
  Track track(kRate, 0.4f);
  track.Noise(0, 0.3f, 0.6f, 0.12f, 0.15f);
  track.Tone(0.05f, 0.35f, 700, 1400, 0.5f, 0.15f);
  track.Normalize(kPeak);
  return track;
}

// A heavy thud with a crack on top.
Track TrapHit() {
  Track track(kRate, 0.35f);
  track.Tone(0, 0.35f, 140, 45, 1, 0.1f);
  track.Noise(0, 0.08f, 0.7f, 0.02f, 0.8f);
  track.Normalize(kPeak);
  return track;
}

}  // namespace

const std::vector<ClipRecipe>& GameClips() {
  static const std::vector<ClipRecipe> clips{
      {"Fight", Fight}, {"Click", Click}, {"Music", Music}, {"Win", Win},
      {"Lose", Lose},   {"Gate", Gate},   {"TrapHit", TrapHit},
  };
  return clips;
}
