/*
 * Checks the text and byte codecs, ciphers and checksums against something independent of them:
 * the openssl and python3 command lines, a second TEA routine written out here, and fixed known
 * values. Samples reach the outside tools through temporary files, and a test that needs a tool is
 * skipped when it is not installed. The DES and TEA keys are settings shared by the whole process,
 * so a test that changes one must put the default back before it ends.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/util/Base64.h"
#include "framework/util/CRC32.h"
#include "framework/util/Md5.h"
#include "framework/util/SimpleDES.h"
#include "framework/util/Tea.h"
#include "framework/util/Utf16.h"

namespace {

// Output of a shell command, or none when it failed to run or exited non-zero.
std::optional<std::string> RunCommand(const std::string& command) {
  // The error output is thrown away so that only the result itself is captured; failure shows in
  // the exit status instead.
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string output;
  std::array<char, 4096> chunk;
  std::size_t read = 0;
  while ((read = std::fread(chunk.data(), 1, chunk.size(), pipe)) > 0) output.append(chunk.data(), read);
  // The status is known only once the pipe is closed, so output already read is still dropped when
  // the command failed.
  return ::pclose(pipe) == 0 ? std::optional(output) : std::nullopt;
}

// The shell's "command -v" exits non-zero when it finds no such command.
bool HasTool(const std::string& tool) { return RunCommand("command -v " + tool).has_value(); }

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  // The bytes must be unsigned: as a negative char, 0xAC would shift to a negative index, while
  // here it gives "a" and "c".
  for (unsigned char b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 0xF];
  }
  return hex;
}

// A temporary file holding bytes, removed with the object.
class TempFile {
 public:
  // The process id keeps test programs running side by side apart, and the counter keeps files
  // within one process apart.
  explicit TempFile(std::string_view bytes)
      : path_(std::filesystem::temp_directory_path() /
              ("ciphers-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
    // The stream is a temporary, closed at the end of this statement, so the bytes are on file
    // before a command opens it.
    std::ofstream(path_, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  ~TempFile() { std::filesystem::remove(path_); }
  std::string Path() const { return path_.string(); }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

// Covers empty text, plain ASCII, multi-byte characters, and an emoji that takes two UTF-16 units.
const std::vector<std::string> kSamples = {"", "hi", "rbzq", "squad of 12 warriors", "金币 ×1000 ✓", "emoji 🛡"};

TEST(SimpleDES, MatchesOpenSslCommandLine) {
  if (!HasTool("openssl")) GTEST_SKIP() << "openssl command line not found";
  // Four characters in UTF-16 make the 8 bytes of a DES key; the same bytes also serve as the
  // initial vector.
  const std::string key = Hex(*Utf16::ToUtf16LE(SimpleDES::kDefaultEncryptKey));
  for (const std::string& sample : kSamples) {
    const TempFile plain(*Utf16::ToUtf16LE(sample));
    // OpenSSL 3 keeps single DES in its legacy provider, and naming one provider means the default
    // must be named too. The -A option puts the base64 on one line.
    const std::optional<std::string> expected =
        RunCommand("openssl enc -des-cbc -provider legacy -provider default -base64 -A -K " + key + " -iv " + key +
            " -in " + plain.Path());
    ASSERT_TRUE(expected) << "openssl enc failed";
    EXPECT_EQ(SimpleDES::Encrypt(sample), *expected) << sample;
    EXPECT_EQ(SimpleDES::Decrypt(*expected), sample);
  }
}

TEST(SimpleDES, LengthsOfPaddedBlocks) {
  const std::string empty = SimpleDES::Encrypt("");
  // Padding is always added: empty text becomes one 8-byte block, which is 12 base64 characters.
  // "abcd" fills 8 bytes as UTF-16 and gets a whole block more, so 16 bytes and 24 characters.
  EXPECT_EQ(empty.size(), 12u);
  EXPECT_EQ(SimpleDES::Decrypt(empty), "");
  const std::string four = SimpleDES::Encrypt("abcd");
  EXPECT_EQ(four.size(), 24u);
  EXPECT_EQ(Base64::Decode(four)->size(), 16u);
  EXPECT_EQ(SimpleDES::Decrypt(four), "abcd");
}

TEST(SimpleDES, FailuresReturnTheInputUnchanged) {
  const std::string valid = SimpleDES::Encrypt("secret");
  std::string flipped = *Base64::Decode(valid);
  flipped.back() = static_cast<char>(flipped.back() ^ 0x5A);  // breaks the padding
  // Each input fails at a different point: the first is not base64, the next two decode to 3 and 7
  // bytes and so are no whole blocks, and the last has a damaged final block.
  for (const std::string& input :
       {std::string("not base64!"), std::string("QUJD"), Base64::Encode("1234567"), Base64::Encode(flipped)}) {
    EXPECT_EQ(SimpleDES::Decrypt(input), input);
  }
  const std::string notUtf8 = "\xff\xfe";
  EXPECT_EQ(SimpleDES::Encrypt(notUtf8), notUtf8);
}

TEST(SimpleDES, KeyIsASettingOfFourCharacters) {
  const std::string before = SimpleDES::Encrypt("gold");
  EXPECT_FALSE(SimpleDES::SetEncryptKey("abc"));
  EXPECT_FALSE(SimpleDES::SetEncryptKey("abcde"));
  EXPECT_EQ(SimpleDES::EncryptKey(), "rbzq");
  // The length counts characters and not bytes: the euro sign takes three bytes in UTF-8, but the
  // key is still four characters.
  ASSERT_TRUE(SimpleDES::SetEncryptKey("k€y!"));
  const std::string after = SimpleDES::Encrypt("gold");
  EXPECT_NE(after, before);
  EXPECT_EQ(SimpleDES::Decrypt(after), "gold");
  EXPECT_NE(SimpleDES::Decrypt(before), "gold");  // only the same key reads it back
  // The key outlives this test, so without this line later ones would encrypt under the wrong key.
  ASSERT_TRUE(SimpleDES::SetEncryptKey(SimpleDES::kDefaultEncryptKey));
  EXPECT_EQ(SimpleDES::Decrypt(before), "gold");
}

TEST(Md5AndBase64, MatchPythonStandardLibrary) {
  if (!HasTool("python3")) GTEST_SKIP() << "python3 not found";
  for (const std::string& sample : kSamples) {
    // Reading the sample from a file spares it any quoting by the shell.
    const TempFile file(sample);
    const std::string read = "open('" + file.Path() + "','rb').read()";
    // Python's print ends with a newline, hence the one added here; a failed command gives "?",
    // which matches no digest.
    EXPECT_EQ(Md5::GetMd5(sample) + "\n", RunCommand("python3 -c \"import hashlib;print(hashlib.md5(" + read +
                                              ").hexdigest())\"").value_or("?"));
    EXPECT_EQ(Base64::Encode(sample) + "\n", RunCommand("python3 -c \"import base64;print(base64.b64encode(" + read +
                                                 ").decode())\"").value_or("?"));
    EXPECT_EQ(Base64::Decode(Base64::Encode(sample)), sample);
  }
}

TEST(Md5AndBase64, KnownValuesAndRejectedText) {
  EXPECT_EQ(Md5::GetMd5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(Md5::GetMd5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Base64::Encode("ab"), "YWI=");
  EXPECT_EQ(Base64::Decode("YWI="), "ab");
  EXPECT_EQ(Base64::Decode(""), "");
  // Decoding is strict: missing, misplaced or surplus padding is refused, and so is white space,
  // even a final newline.
  for (const char* bad : {"YWI", "YW=I", "Y===", "YW I", "not base64!", "YWJj\n"}) {
    EXPECT_FALSE(Base64::Decode(bad)) << bad;
  }
}

TEST(Utf16, RoundTripsAndRejectsBrokenText) {
  // The length is given because the text holds a zero byte, at which a plain literal would end.
  EXPECT_EQ(Utf16::ToUtf16LE("A€"), std::string("A\0\xac\x20", 4));
  // U+1F6E1 less 0x10000 is 0xF6E1; its upper bits give D83D and its lower ten DEE1, each stored
  // low byte first.
  EXPECT_EQ(Utf16::ToUtf16LE("🛡"), std::string("\x3d\xd8\xe1\xde", 4));
  EXPECT_EQ(Utf16::FromUtf16LE(*Utf16::ToUtf16LE("金币 🛡")), "金币 🛡");
  EXPECT_FALSE(Utf16::ToUtf16LE("\xc0\x80"));      // overlong
  EXPECT_FALSE(Utf16::ToUtf16LE("\xed\xa0\x80"));  // a surrogate
  EXPECT_FALSE(Utf16::ToUtf16LE("\xe2\x82"));      // cut short
  // Refused in turn: half a unit, a high surrogate with nothing after it, and a low surrogate with
  // no high one before it.
  EXPECT_FALSE(Utf16::FromUtf16LE(std::string("A", 1)));
  EXPECT_FALSE(Utf16::FromUtf16LE(std::string("\x3d\xd8", 2)));
  EXPECT_FALSE(Utf16::FromUtf16LE(std::string("\xe1\xde\x41\x00", 4)));
}

TEST(Tea, EnciphersWholeBlocksInPlace) {
  // Twelve bytes are one 8-byte block and four left over, which stay as they were. Fewer than
  // eight bytes are not touched at all.
  std::vector<std::uint8_t> data{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const std::vector<std::uint8_t> original = data;
  QV::Tea::encrypt(data);
  EXPECT_NE(std::vector(data.begin(), data.begin() + 8), std::vector(original.begin(), original.begin() + 8));
  EXPECT_EQ(std::vector(data.begin() + 8, data.end()), std::vector(original.begin() + 8, original.end()));
  QV::Tea::decrypt(data);
  EXPECT_EQ(data, original);

  std::vector<std::uint8_t> shortData{1, 2, 3, 4, 5, 6, 7};
  QV::Tea::encrypt(shortData);
  EXPECT_EQ(shortData, (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7}));
}

// The cycles written out once more with 32-bit arithmetic, for one block.
std::array<std::uint32_t, 2> ReferenceTea(std::uint32_t y, std::uint32_t z, const QV::Tea::Key& k) {
  // Unsigned 32-bit sums wrap around as the cipher needs. The order within a cycle matters, since
  // z is worked out from the y just updated.
  std::uint32_t sum = 0;
  for (int cycle = 0; cycle < 16; ++cycle) {
    sum += 0x9E3779B9u;
    y += ((z << 4) + k[0]) ^ (z + sum) ^ ((z >> 5) + k[1]);
    z += ((y << 4) + k[2]) ^ (y + sum) ^ ((y >> 5) + k[3]);
  }
  return {y, z};
}

TEST(Tea, BlocksAreBigEndianWordsUnderTheKeySetting) {
  std::vector<std::uint8_t> block{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  QV::Tea::encrypt(block);
  const auto [y, z] = ReferenceTea(0x01234567, 0x89ABCDEF, QV::Tea::kDefaultKeys);
  // The first byte of the block is the top byte of y, so 01 23 45 67 is read as 0x01234567 and
  // written back the same way.
  EXPECT_EQ(block, (std::vector<std::uint8_t>{static_cast<std::uint8_t>(y >> 24), static_cast<std::uint8_t>(y >> 16),
                                               static_cast<std::uint8_t>(y >> 8), static_cast<std::uint8_t>(y),
                                               static_cast<std::uint8_t>(z >> 24), static_cast<std::uint8_t>(z >> 16),
                                               static_cast<std::uint8_t>(z >> 8), static_cast<std::uint8_t>(z)}));

  const QV::Tea::Key other{1, 2, 3, 4};
  QV::Tea::SetKeys(other);
  std::vector<std::uint8_t> again{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  QV::Tea::encrypt(again);
  EXPECT_NE(again, block);
  QV::Tea::decrypt(again);
  EXPECT_EQ(again, (std::vector<std::uint8_t>{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}));
  // Puts the shared key back for whatever runs next.
  QV::Tea::SetKeys(QV::Tea::kDefaultKeys);
}

TEST(CRC32, MpegTwoCheckValue) {
  EXPECT_EQ(QV::CRC32::GetCRC32("123456789"), 0x0376E6E7u);
  // With no input the starting value comes out as it is, so no final inversion is applied.
  EXPECT_EQ(QV::CRC32::GetCRC32(""), 0xFFFFFFFFu);
  // Entry 1 is the polynomial itself: its single bit reaches the top only at the eighth shift,
  // which brings the polynomial in once.
  EXPECT_EQ(QV::CRC32::crcTable[1], 0x04C11DB7u);
  EXPECT_EQ(QV::CRC32::crcTable[255], 0xB1F740B4u);
}

}  // namespace
