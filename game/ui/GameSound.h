#pragma once
// GameSound: what the game lets the player hear. Once the resource system is
// ready (its path list is read; until then the game stays silent) it plays
// the background music on the Backgroud channel and puts the fight
// clip on the director's attacksource (which plays while warriors and
// enemies fight); every button click plays the click on the UI channel, and
// the battle calls in for the win and lose stings, gate crossings and trap
// hits (a trap hit also shows its effect through SfxUtility). Clips and the
// effect load by path from the bundles ("Audio/<clip>").
//
// The settings key "bastion.sound.muted" (1: muted), read every frame, mutes
// all of it: nothing starts, and what plays stops. Gate and trap sounds are
// spaced at least kCueGap seconds apart so that a crowd running through one
// gate sounds once. Without a GameSound in the scene the static calls do
// nothing. Main thread only.

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

class AudioClip;
class AudioSource;

class GameSound : public Behaviour {
 public:
  static constexpr const char* kMutedKey = "bastion.sound.muted";
  static constexpr float kCueGap = 0.15f;  // unscaled seconds

  std::string fightClip = "Fight";
  std::string clickClip = "Click";
  std::string musicClip = "Music";
  std::string winClip = "Win";
  std::string loseClip = "Lose";
  std::string gateClip = "Gate";
  std::string trapClip = "TrapHit";
  std::string trapEffect = "Effects/TrapHit";  // shown where a trap hits
  float trapEffectTime = 1.0f;
  Ref<AudioSource> fightSource;  // the director's attacksource when not set

  static void GateCrossed();
  static void TrapHit(const Vector3& point);
  static void GameOver(bool isvictory);
  // Whether the setting mutes the game's sound.
  [[nodiscard]] static bool Muted();

  void Update() override;
  void OnDestroy() override;

 private:
  [[nodiscard]] static bool ResourcesReady();
  // Starts the sound once the resources are ready.
  void Begin();
  void Apply(bool muted);
  // A sound on a normal channel, unless the last cue of its kind was less than kCueGap ago.
  void Cue(const std::string& clip, float& lastCue);
  void OnFightClip(AudioClip* clip);

  static inline Ref<GameSound> instance_;
  Ref<AudioClip> fightClip_;
  bool ready_ = false;
  bool muted_ = false;
  float lastGate_ = -kCueGap;
  float lastTrap_ = -kCueGap;
  std::uint32_t clickHook_ = 0;
};
