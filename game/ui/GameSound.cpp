/*
 * Starts, mutes and triggers the game's audio. Update polls until the resource path list is
 * filled; then Begin publishes the instance, hooks the clicks, requests the fight clip and applies
 * the stored mute setting. After that Update only watches the setting. The static calls go through
 * instance_, so they do nothing before Begin. muted_ holds the state last applied, and only Apply
 * changes it.
 */
#include "game/ui/GameSound.h"

#include "framework/audio/Audio.h"
#include "framework/audio/SfxUtility.h"
#include "framework/resources/ResourceManager.h"
#include "game/battle/PlayerManager.h"
#include "game/ui/UIEventListener.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Time.h"
#include "platform/storage/Prefs.h"

PLATFORM_COMPONENT(GameSound, Behaviour, FIELD(fightClip), FIELD(clickClip), FIELD(musicClip), FIELD(winClip),
                   FIELD(loseClip), FIELD(gateClip), FIELD(trapClip), FIELD(trapEffect), FIELD(trapEffectTime),
                   FIELD(fightSource))

bool GameSound::Muted() { return Prefs::GetInt(kMutedKey, 0) == 1; }

bool GameSound::ResourcesReady() { return !QV::ResourceManager::Instance().resourcePathInfo.pathCaches.empty(); }

void GameSound::Begin() {
  ready_ = true;
  instance_ = this;
  if (!fightSource) {
    PlayerManager* director = PlayerManager::_Instantiate.Get();
    fightSource = director ? director->attacksource : Ref<AudioSource>();
  }
  // The id is kept because the list is static and outlives this component; OnDestroy removes the
  // handler by it.
  clickHook_ = UIEventListener::OnAnyClick.Add([self = Ref<GameSound>(this)](GameObject&) {
    if (self && !self->muted_) Audio::Instance().Play(self->clickClip, Audio::ChannelType::UI);
  });
  QV::ResourceManager::Instance().Load<AudioClip>(Audio::kClipFolder + fightClip,
                                                  [self = Ref<GameSound>(this)](AudioClip* clip) {
                                                    if (self) self->OnFightClip(clip);
                                                  });
  // Needed even when the setting is not muted, since Apply also starts the music.
  Apply(Muted());
}

void GameSound::OnFightClip(AudioClip* clip) {
  fightClip_ = clip;
  // While muted the clip waits in fightClip_, and Apply puts it on the source when the sound comes
  // back.
  if (fightSource && !muted_) fightSource->clip = fightClip_;
}

void GameSound::Update() {
  if (!ready_) {
    if (ResourcesReady()) Begin();
    return;
  }
  if (Muted() != muted_) Apply(!muted_);
}

// A muted fight source keeps no clip: the battle's calls to play it then start nothing.
void GameSound::Apply(bool muted) {
  muted_ = muted;
  Audio& audio = Audio::Instance();
  audio.SetMute(muted);
  if (fightSource) {
    if (muted) fightSource->Stop();
    fightSource->clip = muted ? Ref<AudioClip>() : fightClip_;
  }
  if (!muted) audio.Play(musicClip, Audio::ChannelType::Backgroud);
}

void GameSound::OnDestroy() {
  UIEventListener::OnAnyClick.Remove(clickHook_);
  // Another instance may have taken the slot since; it must stay.
  if (instance_ == this) instance_.Reset();
}

void GameSound::Cue(const std::string& clip, float& lastCue) {
  // Each kind of cue has its own lastCue, so a gate does not hold back a trap. A refused cue
  // leaves lastCue alone: of cues at 1.00, 1.10 and 1.16 s, the first and third play.
  if (muted_ || Time::unscaledTime - lastCue < kCueGap) return;
  lastCue = Time::unscaledTime;
  Audio::Instance().Play(clip, Audio::ChannelType::None);
}

void GameSound::GateCrossed() {
  if (GameSound* sound = instance_.Get()) sound->Cue(sound->gateClip, sound->lastGate_);
}

void GameSound::TrapHit(const Vector3& point) {
  GameSound* sound = instance_.Get();
  if (!sound) return;
  // Shown for every hit, even a muted one; only the sound is spaced.
  SfxUtility::Instance().Play(sound->trapEffect, sound->trapEffectTime, point);
  sound->Cue(sound->trapClip, sound->lastTrap_);
}

void GameSound::GameOver(bool isvictory) {
  GameSound* sound = instance_.Get();
  if (!sound || sound->muted_) return;
  Audio::Instance().Play(isvictory ? sound->winClip : sound->loseClip, Audio::ChannelType::None);
}
