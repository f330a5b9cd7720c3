// qv-sfxgen: writes the game's sound clips as WAV files into a folder.
//
//   qv-sfxgen OUTDIR
//
// Every clip is made here from tones, envelopes and noise bursts, so the game
// needs no recorded sound. The output is the same, byte for byte, on every run.

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "app/qv-sfxgen/Clips.h"
#include "app/qv-sfxgen/Synth.h"
#include "app/qv-sfxgen/WavWriter.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: qv-sfxgen OUTDIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::error_code created;
  std::filesystem::create_directories(out, created);
  if (created) {
    std::fprintf(stderr, "qv-sfxgen: cannot create %s: %s\n", out.c_str(), created.message().c_str());
    return 1;
  }
  for (const ClipRecipe& clip : GameClips()) {
    std::string error;
    if (!WavWriter::Write(clip.make(), out / (clip.name + ".wav"), error)) {
      std::fprintf(stderr, "qv-sfxgen: %s\n", error.c_str());
      return 1;
    }
  }
  return 0;
}
