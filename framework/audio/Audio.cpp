/*
 * Sends each play to a channel package and starts its clip there, at once from audioDict or when
 * its load ends. Play picks the package, PlayAudio finds or loads the clip, and StartClip puts it
 * on the source. Packages are shared by the channel lists, callers and pending load callbacks, and
 * a request number tells whether a finished load still counts. Awake must have built the packages
 * before the dedicated channels can sound.
 */
#include "framework/audio/Audio.h"

#include <functional>
#include <string>

#include "framework/resources/ResourceManager.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"

PLATFORM_COMPONENT(Audio, Behaviour, FIELD(UIChannel), FIELD(BgChannel), FIELD(channels), FIELD(normalChannelCount))

namespace {

constexpr const char* kTempPrefix = "~temp:";

// Loads the clip at path through the resource manager; done gets nullptr when it cannot be loaded.
void LoadClip(const std::string& path, std::function<void(AudioClip*)> done) {
  QV::ResourceManager::Instance().Load<AudioClip>(path, std::move(done));
}

}  // namespace

void Audio::Awake() {
  SingletonMono<Audio>::Awake();
  if (!UIChannel) UIChannel = &MakeSource("UIChannel", false);
  if (!BgChannel) BgChannel = &MakeSource("BgChannel", true);
  // Listed sources come first and so are taken first: two of them and a count of 4 give six
  // packages.
  audioChannels.clear();
  for (const Ref<AudioSource>& source : channels)
    if (source) audioChannels.push_back(Wrap(source.Get()));
  for (int i = 0; i < normalChannelCount; ++i)
    audioChannels.push_back(Wrap(&MakeSource("Channel" + std::to_string(i), false)));
  UIAudioPkg = Wrap(UIChannel.Get());
  BgAudioPkg = Wrap(BgChannel.Get());
}

AudioSource& Audio::MakeSource(const std::string& name, bool loop) {
  GameObject& go = GameObject::Create(name);
  // As a child, the source is found by the search in SetMute, which is how temporary ones get
  // stopped.
  go.transform().SetParent(&transform(), false);
  AudioSource& source = go.AddComponent<AudioSource>();
  source.playOnAwake = false;
  source.loop = loop;
  return source;
}

Audio::Package Audio::Wrap(AudioSource* source) {
  auto pkg = std::make_shared<AudioPkg>();
  pkg->channel = source;
  return pkg;
}

Audio::Package Audio::Play(const std::string& audioName, ChannelType channelType) {
  if (muted_) return nullptr;
  switch (channelType) {
    case ChannelType::None:
      return PlayNormal(audioName);
    case ChannelType::Backgroud:
      PlayBg(audioName);
      return nullptr;
    case ChannelType::UI:
      PlayUI(audioName);
      return nullptr;
  }
  return nullptr;
}

Audio::Package Audio::Play(const std::vector<std::string>& audioNames) {
  if (audioNames.empty()) return nullptr;
  // Both ends of the range are included, hence size minus 1, which would wrap round for an empty
  // list without the check above.
  std::uniform_int_distribution<std::size_t> pick(0, audioNames.size() - 1);
  return Play(audioNames[pick(random_)], ChannelType::None);
}

Audio::Package Audio::Play(const std::vector<std::string>& audioNames, int precent) {
  std::uniform_int_distribution<int> draw(0, 100);
  return precent >= draw(random_) ? Play(audioNames) : nullptr;
}

Audio::Package Audio::PlayNormal(const std::string& audioName) {
  for (const Package& pkg : audioChannels) {
    // A package whose source was destroyed is passed over for good.
    if (pkg->isUsed || !pkg->channel) continue;
    pkg->isUsed = true;
    PlayAudio(audioName, pkg, false);
    return pkg;
  }
  // This package stays out of audioChannels, so Update does not free it and its isUsed stays true;
  // the destruction of its object ends it.
  Package temp = Wrap(&MakeSource(kTempPrefix + audioName, false));
  temp->isUsed = true;
  PlayAudio(audioName, temp, true);
  return temp;
}

void Audio::PlayUI(const std::string& audioName) { PlayAudio(audioName, UIAudioPkg, false); }

void Audio::PlayBg(const std::string& audioName) { PlayAudio(audioName, BgAudioPkg, false); }

void Audio::PlayAudio(const std::string& audioName, const Package& pkg, bool isTemp) {
  if (!pkg) return;
  // Cached plays count too, so they outdate a load still pending: if play 1 is loading when play 2
  // starts, the callback compares 2 with 1 and only caches its clip.
  const int request = ++pkg->request;
  const auto cached = audioDict.find(audioName);
  // An entry whose clip has since gone, but is not marked missing, is loaded again.
  if (cached != audioDict.end() && (cached->second.clip || cached->second.missing)) {
    pkg->isLoading = false;
    StartClip(pkg, cached->second, isTemp);
    return;
  }
  // Set before the load starts, so that a callback made within the call can still clear it.
  pkg->isLoading = true;
  LoadClip(kClipFolder + audioName, [self = Ref<Audio>(this), audioName, pkg, request, isTemp](AudioClip* clip) {
    if (!self) return;
    self->OnClipLoaded(audioName, clip);
    if (pkg->request != request) return;  // the channel has gone on to a later play
    pkg->isLoading = false;
    self->StartClip(pkg, self->audioDict[audioName], isTemp);
  });
}

void Audio::OnClipLoaded(const std::string& audioName, AudioClip* clip) {
  CachedClip& cached = audioDict[audioName];
  // Two plays of one name may both load it; the first good clip stays, and a later failure cannot
  // mark it missing.
  if (cached.clip) return;
  cached.clip = clip;
  cached.missing = clip == nullptr;
}

// A channel whose object went away while its clip loaded has nothing to play on.
void Audio::StartClip(const Package& pkg, const CachedClip& cached, bool isTemp) {
  AudioSource* source = pkg->channel.Get();
  if (!source) return;
  // Muting may have come while the clip was loading, so it is tested again. Stopping also silences
  // what a dedicated channel was still playing.
  if (!cached.clip || muted_) {
    source->Stop();
    source->clip = nullptr;
    if (isTemp) Object::Destroy(&source->gameObject());
    return;
  }
  source->clip = cached.clip;
  source->Play();
  if (isTemp) Object::Destroy(&source->gameObject(), cached.clip->length());
}

void Audio::SetMute(bool muted) {
  muted_ = muted;
  if (!muted) return;
  // Sources given by the scene need not be children, so the lines below stop those separately.
  for (AudioSource* source : gameObject().GetComponentsInChildren<AudioSource>(true)) source->Stop();
  for (const Ref<AudioSource>& source : channels)
    if (source) source->Stop();
  if (UIChannel) UIChannel->Stop();
  if (BgChannel) BgChannel->Stop();
}

void Audio::Update() {
  for (const Package& pkg : audioChannels) {
    // A loading channel is not playing yet and would otherwise be freed before its clip starts.
    if (!pkg->isUsed || pkg->isLoading) continue;
    AudioSource* source = pkg->channel.Get();
    if (source && source->isPlaying()) continue;
    pkg->isUsed = false;
    if (source) source->clip = nullptr;
  }
}
