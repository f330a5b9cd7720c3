/*
 * Assembles a RIFF/WAVE file byte by byte in little-endian order, from header fields a test sets
 * and samples it adds. Bytes() writes the chunks in file order and fills in the overall size last,
 * once the length is known.
 */
#pragma once
// Builds WAV files in memory for the audio tests.

#include <cstdint>
#include <string>
#include <vector>

struct WavBuilder {
  std::uint16_t encoding = 1;  // PCM
  std::uint16_t channels = 1;
  std::uint32_t frequency = 8000;
  std::uint16_t bits = 16;
  std::vector<std::uint8_t> samples;  // the data chunk as stored
  bool extensible = false;            // WAVE_FORMAT_EXTENSIBLE around the encoding
  bool listChunkFirst = false;        // an odd-sized chunk before fmt, padded

  // Appends one sample, low byte first, so -2 is stored as fe ff. It returns the builder so that
  // calls can be chained.
  WavBuilder& Add16(std::int16_t value) {
    samples.push_back(static_cast<std::uint8_t>(value & 0xff));
    samples.push_back(static_cast<std::uint8_t>((value >> 8) & 0xff));
    return *this;
  }

  std::vector<std::uint8_t> Bytes() const {
    std::vector<std::uint8_t> out;
    auto u16 = [&](std::uint32_t v) {
      out.push_back(static_cast<std::uint8_t>(v & 0xff));
      out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xff));
    };
    auto u32 = [&](std::uint32_t v) {
      u16(v & 0xffff);
      u16(v >> 16);
    };
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    tag("RIFF");
    u32(0);  // patched below
    tag("WAVE");
    if (listChunkFirst) {
      tag("LIST");
      u32(3);
      // The declared size is 3, yet four bytes follow: RIFF chunks start on even offsets, and the
      // pad byte is not counted in the size.
      out.insert(out.end(), {'a', 'b', 'c', 0});
    }
    tag("fmt ");
    // The extensible form adds 24 bytes to the basic 16: a 2-byte extension size and the 22 bytes
    // it announces.
    u32(extensible ? 40 : 16);
    u16(extensible ? 0xfffe : encoding);
    u16(channels);
    u32(frequency);
    u32(frequency * channels * bits / 8);
    u16(static_cast<std::uint32_t>(channels * bits / 8));
    u16(bits);
    if (extensible) {
      u16(22);
      u16(bits);
      u32(channels == 2 ? 3 : 4);
      u16(encoding);
      out.insert(out.end(), 14, 0);  // the rest of the sub-format GUID
    }
    tag("data");
    u32(static_cast<std::uint32_t>(samples.size()));
    out.insert(out.end(), samples.begin(), samples.end());
    // The RIFF size leaves out its own tag and size field. Two 16-bit mono samples give 48 bytes
    // in all, so 40 is stored at offset 4.
    const auto riff = static_cast<std::uint32_t>(out.size() - 8);
    for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<std::uint8_t>(riff >> (8 * i));
    return out;
  }
};
