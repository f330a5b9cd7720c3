/*
 * Builds the whole WAV image in memory, header first and then samples, and writes it to disk in
 * one call. LittleEndian emits bytes by shifting, so the file's byte order doesn't depend on the
 * host's.
 */
#include "app/qv-sfxgen/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "app/qv-sfxgen/Synth.h"

namespace {

class LittleEndian {
 public:
  void U16(std::uint32_t v) {
    bytes.push_back(static_cast<char>(v & 0xff));
    bytes.push_back(static_cast<char>((v >> 8) & 0xff));
  }
  void U32(std::uint32_t v) {
    U16(v & 0xffff);
    U16(v >> 16);
  }
  void Tag(const char* tag) { bytes.insert(bytes.end(), tag, tag + 4); }
  std::vector<char> bytes;
};

}  // namespace

bool WavWriter::Write(const Track& track, const std::filesystem::path& file, std::string& error) {
  const std::vector<float>& samples = track.samples();
  const auto dataSize = static_cast<std::uint32_t>(samples.size() * 2);
  const auto rate = static_cast<std::uint32_t>(track.frequency());
  LittleEndian out;
  out.Tag("RIFF");
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for the data
  // header make 36.
  out.U32(36 + dataSize);
  out.Tag("WAVE");
  out.Tag("fmt ");
  out.U32(16);
  out.U16(1);  // PCM
  out.U16(1);  // mono
  out.U32(rate);
  out.U32(rate * 2);  // bytes per second
  out.U16(2);         // bytes per frame
  out.U16(16);        // bits per sample
  out.Tag("data");
  out.U32(dataSize);
  for (float s : samples) {
    // Clamping first keeps the value within 16 bits: 1.5 becomes 32767 and -1 becomes -32767.
    const long value = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    out.U16(static_cast<std::uint32_t>(static_cast<std::int16_t>(value)) & 0xffff);
  }

  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream.write(out.bytes.data(), static_cast<std::streamsize>(out.bytes.size()));
  if (!stream) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}
