/*
 * Decodes WAV bytes built in memory, valid and damaged, and checks the resulting samples or the
 * reported reason. Two parameterized suites share the builders: one compares shape and leading
 * samples, the other expects an empty result and exactly one error. The damaged inputs are mostly
 * valid files with one field or length altered, so each reaches one particular check. The last
 * tests cover reading from disk, and creation from raw floats.
 */
#include "platform/audio/AudioSamples.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "WavBuilder.h"
#include "platform/console/Console.h"

namespace {

// One valid file and what it must decode to. firstSamples may be shorter than the clip, since only
// that many leading values are compared.
struct DecodeCase {
  std::string name;
  WavBuilder wav;
  int channels;
  int frequency;
  int frames;
  std::vector<float> firstSamples;

  // GoogleTest finds this by its name and prints the case's name in failures instead of the raw
  // bytes of the struct.
  friend void PrintTo(const DecodeCase& c, std::ostream* out) { *out << c.name; }
};

WavBuilder Mono8(std::vector<std::uint8_t> bytes) {
  WavBuilder wav;
  wav.bits = 8;
  wav.frequency = 11025;
  wav.samples = std::move(bytes);
  return wav;
}

WavBuilder Stereo16() {
  WavBuilder wav;
  wav.channels = 2;
  wav.frequency = 44100;
  // Dividing by 32768 gives -1, 32767/32768, 0.5 and 0, which makes two stereo frames.
  wav.Add16(-32768).Add16(32767).Add16(16384).Add16(0);
  wav.samples.push_back(0x12);  // a partial last frame, dropped
  return wav;
}

// The same sound as Stereo16, but with the extensible format header and another chunk first that
// the decoder has to step over.
WavBuilder Extensible() {
  WavBuilder wav = Stereo16();
  wav.extensible = true;
  wav.listChunkFirst = true;
  return wav;
}

WavBuilder Silence(int frames) {
  WavBuilder wav;
  wav.frequency = 22050;
  // Two zero bytes for each 16-bit mono frame.
  wav.samples.assign(static_cast<std::size_t>(frames) * 2, 0);
  return wav;
}

class DecodeWavTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeWavTest, ReadsShapeAndSamples) {
  const DecodeCase& c = GetParam();
  ConsoleCapture console;
  const AudioSamples clip = AudioSamples::DecodeWav(c.wav.Bytes(), "clip");
  // This also holds for the case with no frames at all: a valid file without samples is not
  // `empty`, which is kept for failed decoding.
  ASSERT_FALSE(clip.empty()) << console.Texts(LogChannel::Error).at(0);
  EXPECT_EQ(clip.name(), "clip");
  EXPECT_EQ(clip.channels(), c.channels);
  EXPECT_EQ(clip.frequency(), c.frequency);
  EXPECT_EQ(clip.samples(), c.frames);
  EXPECT_FLOAT_EQ(clip.length(), static_cast<float>(c.frames) / static_cast<float>(c.frequency));
  // Stops the test before the loop could index past the decoded data.
  ASSERT_GE(clip.data().size(), c.firstSamples.size());
  for (std::size_t i = 0; i < c.firstSamples.size(); ++i) {
    EXPECT_FLOAT_EQ(clip.data()[i], c.firstSamples[i]) << "sample " << i;
  }
}

// 8-bit samples are unsigned around 128, so 0, 128 and 255 become -1, 0 and 127/128.
INSTANTIATE_TEST_SUITE_P(
    Formats, DecodeWavTest,
    ::testing::Values(
        DecodeCase{"Mono8", Mono8({0, 128, 255}), 1, 11025, 3, {-1.0f, 0.0f, 127.0f / 128.0f}},
        DecodeCase{"Stereo16", Stereo16(), 2, 44100, 2, {-1.0f, 32767.0f / 32768.0f, 0.5f, 0.0f}},
        DecodeCase{"ExtensibleAfterPaddedChunk", Extensible(), 2, 44100, 2, {-1.0f}},
        DecodeCase{"OneSecond", Silence(22050), 1, 22050, 22050, {0.0f}},
        DecodeCase{"NoSamples", Silence(0), 1, 22050, 0, {}}),
    [](const auto& info) { return info.param.name; });

// The bytes come from a function, so each damaged file is built when its test runs; `reason` is a
// part of the expected message.
struct CorruptCase {
  std::string name;
  std::function<std::vector<std::uint8_t>()> bytes;
  std::string reason;

  friend void PrintTo(const CorruptCase& c, std::ostream* out) { *out << c.name; }
};

class CorruptWavTest : public ::testing::TestWithParam<CorruptCase> {};

TEST_P(CorruptWavTest, IsReportedAndGivesAnEmptyClip) {
  const CorruptCase& c = GetParam();
  ConsoleCapture console;
  const AudioSamples clip = AudioSamples::DecodeWav(c.bytes(), "bad.wav");
  EXPECT_TRUE(clip.empty());
  EXPECT_EQ(clip.length(), 0.0f);
  EXPECT_TRUE(clip.data().empty());
  // Asserted, not just expected, because the next line reads the first error.
  ASSERT_EQ(console.Count(LogChannel::Error), 1);
  const std::string message = console.Texts(LogChannel::Error)[0];
  EXPECT_NE(message.find("bad.wav"), std::string::npos) << message;
  EXPECT_NE(message.find(c.reason), std::string::npos) << message;
}

std::vector<std::uint8_t> WithFormat(std::uint16_t encoding, std::uint16_t channels,
                                     std::uint16_t bits, std::uint32_t frequency) {
  WavBuilder wav;
  wav.encoding = encoding;
  wav.channels = channels;
  wav.bits = bits;
  wav.frequency = frequency;
  // 24 bytes are a whole number of frames for each shape used below (2, 3, 4 or 12 bytes a frame),
  // so only the format field under test is at fault.
  wav.samples.assign(24, 0);
  return wav.Bytes();
}

std::vector<std::uint8_t> Truncated() {
  std::vector<std::uint8_t> bytes = Silence(100).Bytes();
  // The header still promises 200 bytes of samples, but only 190 are left.
  bytes.resize(bytes.size() - 10);
  return bytes;
}

std::vector<std::uint8_t> HugeChunk() {
  std::vector<std::uint8_t> bytes = Silence(4).Bytes();
  // All four bytes set give the largest 32-bit size, so adding it to the chunk's offset in 32 bits
  // would wrap around instead of passing the end.
  for (int i = 0; i < 4; ++i) bytes[16 + i] = 0xff;  // the fmt chunk's size
  return bytes;
}

std::vector<std::uint8_t> NoData() {
  std::vector<std::uint8_t> bytes = Silence(4).Bytes();
  // Four 16-bit frames take 8 bytes, and the chunk's id and size another 8.
  bytes.resize(bytes.size() - 8 - 8);  // the data chunk, header and all
  return bytes;
}

std::vector<std::uint8_t> BadBlockSize() {
  std::vector<std::uint8_t> bytes = Silence(4).Bytes();
  // Low byte of the format's block size, which is 2 for 16-bit mono.
  bytes[32] = 3;
  return bytes;
}

// The doubled space in the "fmt  chunk" text is intended: the chunk's four-character id itself
// ends in a space.
INSTANTIATE_TEST_SUITE_P(
    Damage, CorruptWavTest,
    ::testing::Values(
        CorruptCase{"Empty", [] { return std::vector<std::uint8_t>{}; }, "not a RIFF/WAVE file"},
        CorruptCase{"Text", [] { return std::vector<std::uint8_t>(40, 'x'); }, "not a RIFF/WAVE"},
        CorruptCase{"Truncated", Truncated, "data chunk runs past the end"},
        CorruptCase{"HugeChunk", HugeChunk, "fmt  chunk runs past the end"},
        CorruptCase{"NoData", NoData, "no data chunk"},
        CorruptCase{"Float", [] { return WithFormat(3, 1, 32, 8000); }, "unsupported encoding 3"},
        CorruptCase{"SixChannels", [] { return WithFormat(1, 6, 16, 8000); }, "channel count 6"},
        CorruptCase{"Bits24", [] { return WithFormat(1, 1, 24, 8000); }, "24 bits"},
        CorruptCase{"ZeroRate", [] { return WithFormat(1, 1, 16, 0); }, "bad sample rate 0"},
        CorruptCase{"BadBlockSize", BadBlockSize, "block size 3"}),
    [](const auto& info) { return info.param.name; });

TEST(AudioSamplesTest, LoadWavReadsAFileAndReportsAMissingOne) {
  // The process id keeps test runs at the same time from sharing a file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("clip-test-" + std::to_string(::getpid()) + ".wav");
  const std::vector<std::uint8_t> bytes = Stereo16().Bytes();
  // The temporary stream closes at the end of this statement, so the data is on disk before
  // LoadWav opens the file.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  const AudioSamples clip = AudioSamples::LoadWav(file);
  // The clip no longer needs the file, and the same path then serves as the missing one below.
  std::filesystem::remove(file);
  EXPECT_EQ(clip.name(), file.stem().string());
  EXPECT_EQ(clip.samples(), 2);

  ConsoleCapture console;
  EXPECT_TRUE(AudioSamples::LoadWav(file).empty());
  EXPECT_EQ(console.Count(LogChannel::Error, file.string()), 1);
}

TEST(AudioSamplesTest, CreateRefusesAnImpossibleShape) {
  // Three samples do not fill whole stereo frames; the next case has a rate of 0, which would
  // leave the length undefined.
  EXPECT_TRUE(AudioSamples::Create("odd", {0.1f, 0.2f, 0.3f}, 2, 8000).empty());
  EXPECT_TRUE(AudioSamples::Create("rate", {0.1f}, 1, 0).empty());
  const AudioSamples clip = AudioSamples::Create("ok", {0.1f, 0.2f}, 2, 8000);
  EXPECT_EQ(clip.samples(), 1);
  const AudioSamples copy = clip;
  // Equal addresses show that copying a clip does not duplicate its sample data.
  EXPECT_EQ(copy.data().data(), clip.data().data());  // copies share the samples
}

}  // namespace
