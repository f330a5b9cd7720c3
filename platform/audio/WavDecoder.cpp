/*
 * Decodes a WAV file held in memory in three steps: FindChunks locates the format and data chunks,
 * ReadFormat checks the format, and ReadSamples converts the data to floats. The first two return
 * either a result or an error text, and Decode passes the first error on. ReadSamples has no error
 * path and relies on ReadFormat having allowed only 8 or 16 bits and 1 or 2 channels. Chunks are
 * views into the caller's bytes, which must outlive the call.
 */
#include "platform/audio/WavDecoder.h"

#include <optional>
#include <string_view>

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xfffe;
constexpr std::uint32_t kMaxFrequency = 768000;

// Little-endian: bytes 0x44 0xAC give 0xAC44, or 44100. There is no bounds check, so callers test
// the size first.
std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint32_t>(U16(bytes, at)) |
         static_cast<std::uint32_t>(U16(bytes, at + 2)) << 16;
}

std::string_view Tag(std::span<const std::uint8_t> bytes, std::size_t at) {
  return {reinterpret_cast<const char*>(bytes.data() + at), 4};
}

struct Chunks {
  std::optional<std::span<const std::uint8_t>> format;
  std::optional<std::span<const std::uint8_t>> data;
};

// Finds the fmt and data chunks; other chunks (LIST, fact, ...) are skipped.
std::variant<Chunks, std::string> FindChunks(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 12 || Tag(bytes, 0) != "RIFF" || Tag(bytes, 8) != "WAVE") {
    return std::string("not a RIFF/WAVE file");
  }
  Chunks chunks;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::string_view id = Tag(bytes, at);
    const std::size_t size = U32(bytes, at + 4);
    at += 8;
    // Compares with the bytes left instead of computing at + size, which could overflow where
    // size_t has 32 bits. The loop condition ensures at is not past the end, so the subtraction
    // cannot wrap.
    if (size > bytes.size() - at) {
      return "the " + std::string(id) + " chunk runs past the end of the file (truncated?)";
    }
    // The first chunk of each kind wins; later duplicates are ignored.
    if (id == "fmt " && !chunks.format) chunks.format = bytes.subspan(at, size);
    if (id == "data" && !chunks.data) chunks.data = bytes.subspan(at, size);
    // A chunk of 5 bytes moves on by 6. A missing pad byte at the end of the file just ends the
    // loop.
    at += size + (size & 1);  // chunks are padded to an even size
  }
  if (!chunks.format) return std::string("no fmt chunk");
  if (!chunks.data) return std::string("no data chunk");
  return chunks;
}

struct Format {
  int channels;
  int frequency;
  int bits;
};

std::variant<Format, std::string> ReadFormat(std::span<const std::uint8_t> fmt) {
  if (fmt.size() < 16) return std::string("the fmt chunk is too short");
  std::uint16_t code = U16(fmt, 0);
  // The sub-format code takes bytes 24 and 25, hence the minimum of 26. A shorter chunk keeps the
  // extensible code and is refused below.
  if (code == kFormatExtensible && fmt.size() >= 26) code = U16(fmt, 24);  // the sub-format
  const Format format{U16(fmt, 2), static_cast<int>(U32(fmt, 4)), U16(fmt, 14)};
  if (code != kFormatPcm) return "unsupported encoding " + std::to_string(code) + " (only PCM)";
  if (format.channels != 1 && format.channels != 2) {
    return "unsupported channel count " + std::to_string(format.channels);
  }
  if (format.bits != 8 && format.bits != 16) {
    return "unsupported sample size of " + std::to_string(format.bits) + " bits";
  }
  // Tests the unsigned value, since a rate of 2^31 or more would be negative in format.frequency.
  if (U32(fmt, 4) == 0 || U32(fmt, 4) > kMaxFrequency) {
    return "bad sample rate " + std::to_string(U32(fmt, 4));
  }
  // 16-bit stereo must state 2 * 16 / 8 = 4 bytes per frame.
  if (U16(fmt, 12) != format.channels * format.bits / 8) {
    return "block size " + std::to_string(U16(fmt, 12)) + " does not match the format";
  }
  return format;
}

std::vector<float> ReadSamples(std::span<const std::uint8_t> data, const Format& format) {
  const std::size_t width = static_cast<std::size_t>(format.bits / 8);
  // With 4 bytes per frame, 10 bytes of data hold 2 whole frames, so 4 samples.
  const std::size_t frameBytes = width * static_cast<std::size_t>(format.channels);
  // A partial last frame is dropped.
  const std::size_t count = data.size() / frameBytes * static_cast<std::size_t>(format.channels);
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (width == 1) {
      // 0 becomes -1, 128 becomes 0 and 255 about 0.992.
      samples[i] = (static_cast<float>(data[i]) - 128.0f) / 128.0f;  // 8-bit is unsigned
    } else {
      // The cast to a signed type restores negative values: 0x8000 is -32768 and becomes -1, while
      // 32767 stays just below 1.
      samples[i] = static_cast<float>(static_cast<std::int16_t>(U16(data, 2 * i))) / 32768.0f;
    }
  }
  return samples;
}

}  // namespace

std::variant<WavSound, std::string> WavDecoder::Decode(std::span<const std::uint8_t> bytes) {
  auto chunks = FindChunks(bytes);
  if (auto* failure = std::get_if<std::string>(&chunks)) return std::move(*failure);
  const Chunks& found = std::get<Chunks>(chunks);
  auto format = ReadFormat(*found.format);
  if (auto* failure = std::get_if<std::string>(&format)) return std::move(*failure);
  const Format& pcm = std::get<Format>(format);
  return WavSound{ReadSamples(*found.data, pcm), pcm.channels, pcm.frequency};
}
