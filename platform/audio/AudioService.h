#pragma once
// AudioService: the runtime service that owns the audio device and the
// enabled audio sources. It opens the device when first used, and at the end of
// every frame (EndOfFrame stage) moves the device on by the frame's real step,
// then lets each source forget the sounds that ended. That step stands for the
// time until the next frame, so the next frame's Update sees a sound as far
// along as the clock says (a real output keeps its own clock and only tidies).

#include <memory>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"

class AudioDevice;
class AudioSource;

class AudioService final : public RuntimeService {
 public:
  // Whether sounds go to the system's output. The application turns it on
  // before its first frame when it runs with a window; left off (headless
  // runs, tests), sounds play on a silent device that keeps their timing.
  static inline bool useOutput = false;

  explicit AudioService(Runtime& runtime);
  ~AudioService() override;
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  [[nodiscard]] AudioDevice& device() { return *device_; }

  // Enabled sources, registered by their OnEnable and OnDisable.
  void Add(AudioSource& source);
  void Remove(AudioSource& source);

 private:
  void EndFrame(float realStep);

  Runtime& runtime_;
  std::unique_ptr<AudioDevice> device_;
  std::vector<Ref<AudioSource>> sources_;
  int hook_ = 0;
};
