/*
 * Collects generated clips and templates together with the path list lines that name them, then
 * packages the lot in Ready(). Whatever a test adds must therefore come before Ready().
 */
#include "tests/framework/audio/AudioFixture.h"

#include <filesystem>

#include "platform/audio/AudioService.h"
#include "platform/core/Time.h"
#include "tests/platform/audio/WavBuilder.h"

void AudioTest::AddClip(const std::string& name, float seconds) {
  WavBuilder wav;
  const int frames = static_cast<int>(seconds * float(wav.frequency));
  // Alternates between -4000 and 4000, so the clip is never silent.
  for (int i = 0; i < frames; ++i) wav.Add16(static_cast<std::int16_t>(i % 2 ? 4000 : -4000));
  AddClipBytes(name, wav.Bytes());
}

void AudioTest::AddClipBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
  clips_.emplace_back("audio/" + name + ".wav", std::string(bytes.begin(), bytes.end()));
  // For "Beep" the line is "Audio/Beep audio Beep": logical path, bundle without its extension,
  // asset name.
  pathList_ += "Audio/" + name + " audio " + name + "\n";
}

void AudioTest::AddTemplate(const std::string& path, const std::string& json) {
  // Only the last part of the path names the file, so "Effects/Flash" becomes
  // effects/Flash.object.json.
  const std::string name = std::filesystem::path(path).filename().string();
  templates_.emplace_back("effects/" + name + ".object.json", json);
  pathList_ += path + " effects " + name + "\n";
}

void AudioTest::Ready() {
  PackageBundles({{"audio.ab", clips_}, {"effects.ab", templates_}}, {{"audio.ab", {}}, {"effects.ab", {}}},
                 pathList_);
  ASSERT_TRUE(InitResources());
}

bool AudioTest::StepFor(const std::function<bool()>& done, float seconds) {
  const float end = Time::time + seconds;
  // Stepping ends on success or on timeout, so done is asked again to tell which it was.
  return StepUntil([&] { return done() || Time::time > end; }) && done();
}

SilentAudioDevice& AudioTest::Device() {
  // Casting to a reference throws std::bad_cast if the runtime uses another device.
  return dynamic_cast<SilentAudioDevice&>(Runtime::Current().Service<AudioService>().device());
}

std::vector<std::string> AudioTest::Played() {
  std::vector<std::string> names;
  for (const SilentAudioDevice::Played& played : Device().played())
    names.push_back(std::filesystem::path(played.clip).stem().string());
  return names;
}
