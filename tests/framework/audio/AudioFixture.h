#pragma once
// A headless runtime whose resource system serves sound clips ("Audio/<name>",
// in the archive audio.ab) and effect templates (any logical path, in
// effects.ab) from packaged bundles, with the silent device's play log at hand.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio/SilentAudioDevice.h"
#include "tests/framework/resources/ResourceFixture.h"

class AudioTest : public ResourceFixture {
 protected:
  // Adds a clip of a 16-bit mono tone lasting this long.
  void AddClip(const std::string& name, float seconds);
  // Adds a file under the clip's name holding these bytes.
  void AddClipBytes(const std::string& name, const std::vector<std::uint8_t>& bytes);
  // Adds an object template (JSON text) under a logical path.
  void AddTemplate(const std::string& path, const std::string& json);
  // Packages what was added and starts the resource system.
  void Ready();
  // Runs frames until done holds, at most seconds of game time; false when it never did.
  bool StepFor(const std::function<bool()>& done, float seconds = 2);

  [[nodiscard]] static SilentAudioDevice& Device();
  // Clips the device started, by name (the stem of their asset path), in order.
  [[nodiscard]] static std::vector<std::string> Played();

 private:
  Entries clips_;
  Entries templates_;
  std::string pathList_;
};
