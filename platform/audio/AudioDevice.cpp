/*
 * Tries the SDL device only on request and falls back to the silent one, so the caller gets a
 * non-null device either way.
 */
#include "platform/audio/AudioDevice.h"

#include <string>

#include "platform/audio/SdlAudioDevice.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/console/Console.h"

std::unique_ptr<AudioDevice> AudioDevice::Open(bool output) {
  if (output) {
    std::string why;
    if (auto device = SdlAudioDevice::Open(why)) return device;
    Console::Warning("Audio: no output device (" + why + "); sounds play silently");
  }
  return std::make_unique<SilentAudioDevice>();
}
