/*
 * Runs audio once per frame from a hook that lives as long as the service: the device advances
 * first, then each source refreshes against it, so sounds that ended in this step are noticed in
 * the same frame.
 */
#include "platform/audio/AudioService.h"

#include <algorithm>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/FrameHooks.h"

AudioService::AudioService(Runtime& runtime)
    : runtime_(runtime), device_(AudioDevice::Open(useOutput)) {
  hook_ = runtime_.AddFrameHook(FrameStage::EndOfFrame, [this](float dt) { EndFrame(dt); }, FrameHookOrder::kAudio);
}

AudioService::~AudioService() { runtime_.RemoveFrameHook(hook_); }

void AudioService::Add(AudioSource& source) { sources_.emplace_back(source); }

void AudioService::Remove(AudioSource& source) {
  std::erase_if(sources_, [&](const Ref<AudioSource>& s) { return s == &source; });
}

void AudioService::EndFrame(float realStep) {
  device_->Advance(realStep);
  // Empty refs go first, as the loop below dereferences each one.
  std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
  for (const Ref<AudioSource>& source : sources_) source->Refresh(*device_);
}
