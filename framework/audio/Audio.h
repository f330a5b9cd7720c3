#pragma once
// Audio: plays sound clips by name on three kinds of channel.
//
// - Backgroud and UI are dedicated channels (BgChannel, UIChannel): a new clip
//   replaces whatever the channel was playing.
// - None plays on a normal channel: the first free one of a fixed set, made
//   when the component is created (normalChannelCount of its own, plus any
//   sources listed in `channels`). A channel is used from its play until the
//   first frame after its clip stopped. When every normal channel is in use,
//   the sound gets a temporary child object "~temp:<name>" that is destroyed
//   once the clip's length has passed.
//
// Clips load by path, "Audio/<name>", through the resource manager, and stay
// cached for the life of the component. A clip that fails to load (the
// resource system reports why) is cached as missing: every later play of it
// is silent at once, and a temporary channel made for it is removed at once.
// While muted nothing plays and every channel is stopped.
//
// Packages returned by Play may be kept: a package's channel reads as empty
// once its object is gone. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "framework/app/SingletonMono.h"
#include "platform/core/Ref.h"

class AudioClip;
class AudioSource;

class Audio : public SingletonMono<Audio> {
 public:
  enum class ChannelType : std::int32_t { None = 0, Backgroud = 1, UI = 2 };

  // One channel.
  struct AudioPkg {
    Ref<AudioSource> channel;
    bool isUsed = false;     // playing, or reserved while its clip loads
    bool isLoading = false;  // reserved: the clip of its play is still loading
    int request = 0;         // counts the plays on the channel; a late load of an earlier one does not start
  };
  using Package = std::shared_ptr<AudioPkg>;

  // A clip by name: loaded, or known to be missing.
  struct CachedClip {
    Ref<AudioClip> clip;
    bool missing = false;
  };

  static constexpr const char* kClipFolder = "Audio/";

  Ref<AudioSource> UIChannel;  // made as a child when the scene gives none
  Ref<AudioSource> BgChannel;  // made as a looping child when the scene gives none
  std::vector<Ref<AudioSource>> channels;  // sources of the scene used as normal channels too
  int normalChannelCount = 4;              // normal channels the component makes itself
  std::map<std::string, CachedClip> audioDict;
  std::vector<Package> audioChannels;
  Package UIAudioPkg;
  Package BgAudioPkg;

  // None: plays on a normal channel and returns its package; Backgroud and UI:
  // play on the dedicated channel and return nullptr; any other value, or
  // while muted: nothing.
  Package Play(const std::string& audioName, ChannelType channelType);
  // A normal play of one name picked at random; nullptr for an empty list.
  Package Play(const std::vector<std::string>& audioNames);
  // Play(audioNames) when precent is at least a whole number drawn from 0 to
  // 100: 100 always plays, 0 in 1 of 101 calls, a negative value never.
  Package Play(const std::vector<std::string>& audioNames, int precent);

  // Muting stops every channel and makes plays do nothing until unmuted.
  void SetMute(bool muted);
  [[nodiscard]] bool IsMuted() const { return muted_; }

  void Awake() override;
  void Update() override;

 private:
  Package PlayNormal(const std::string& audioName);
  void PlayUI(const std::string& audioName);
  void PlayBg(const std::string& audioName);
  void PlayAudio(const std::string& audioName, const Package& pkg, bool isTemp);
  // Starts a loaded clip (or, for a missing one, ends the play) on the package's channel.
  void StartClip(const Package& pkg, const CachedClip& cached, bool isTemp);
  void OnClipLoaded(const std::string& audioName, AudioClip* clip);
  AudioSource& MakeSource(const std::string& name, bool loop);
  static Package Wrap(AudioSource* source);

  bool muted_ = false;
  // Its own sequence, so sounds never disturb the game's random source.
  std::minstd_rand random_{0x5eed};
};
