// Archives made by hand, as a hostile party could: entry names and index
// paths that would leave their folder are refused, whole.

#include <gtest/gtest.h>
#include <zip.h>

#include "BundleFixture.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleFormat.h"

namespace {

// A zip with the given entries (name -> text), written by libzip directly.
std::vector<std::uint8_t> Zip(const std::vector<std::pair<std::string, std::string>>& entries) {
  // Builds the whole archive in memory: libzip writes into a growable buffer source, which is then
  // read back as plain bytes.
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  // zip_close drops the archive's reference to the source; this extra one keeps the buffer
  // readable afterwards, and zip_source_free below releases it.
  zip_source_keep(buffer);
  for (const auto& [name, text] : entries)
    zip_file_add(archive, name.c_str(), zip_source_buffer(archive, text.data(), text.size(), 0), ZIP_FL_ENC_RAW);
  // The archive is only written here, and the entry texts were passed without copying, so
  // `entries` must stay alive up to this call.
  zip_close(archive);
  zip_source_open(buffer);
  zip_source_seek(buffer, 0, SEEK_END);
  std::vector<std::uint8_t> bytes(std::size_t(zip_source_tell(buffer)));
  zip_source_seek(buffer, 0, SEEK_SET);
  zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  zip_error_fini(&error);
  return bytes;
}

// The path goes into the JSON unescaped, so a quote or backslash in it would change the JSON
// itself; the backslash case therefore sits in an entry name.
std::string Index(const std::string& path) {
  return R"({"format": 1, "name": "evil.ab", "assets": [{"name": "Evil", "path": ")" + path + R"("}]})";
}

// Each case spoils one of the two names and leaves the other harmless, "a.txt" or "assets/a.txt".
struct Hostile {
  const char* name;
  std::string entry;  // the asset's zip entry
  std::string path;   // the asset's path in the index
};

class HostileArchiveTest : public BundleTest, public ::testing::WithParamInterface<Hostile> {};

TEST_P(HostileArchiveTest, IsRefusedWithOneError) {
  const Hostile& hostile = GetParam();
  const auto bytes = Zip({{"bundle.json", Index(hostile.path)}, {hostile.entry, "x"}});
  EXPECT_FALSE(AssetBundle::LoadFromMemory(bytes, "evil.ab"));
  // Both counts being 1 means that the refusal is the only error, with no follow-up message after
  // it.
  EXPECT_EQ(Errors(), 1);
  EXPECT_EQ(Errors("refused"), 1) << ErrorTexts();
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Names, HostileArchiveTest,
    ::testing::Values(Hostile{"ParentEntry", "assets/../../etc/passwd.txt", "a.txt"},
                      Hostile{"AbsoluteEntry", "/etc/passwd.txt", "a.txt"},
                      Hostile{"DriveLetterEntry", "C:/Windows/evil.txt", "a.txt"},
                      Hostile{"BackslashEntry", "assets\\..\\..\\evil.txt", "a.txt"},
                      Hostile{"ParentPath", "assets/a.txt", "../a.txt"},
                      Hostile{"AbsolutePath", "assets/a.txt", "/a.txt"},
                      Hostile{"DotSegmentPath", "assets/a.txt", "x/./a.txt"},
                      Hostile{"DriveLetterPath", "assets/a.txt", "c:a.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BundleTest, TheWriterRefusesUnsafePathsAndTwoAssetsOfOneName) {
  for (const char* path : {"../a.txt", "/a.txt", "a\\b.txt", "C:/a.txt", "a//b.txt", ""})
    EXPECT_THROW(BundleWriter::Write("x.ab", {{path, Bytes("x")}}), BundleWriteError) << path;
  // Both assets are called "Coin": neither the folder nor the extension tells them apart.
  EXPECT_THROW(BundleWriter::Write("x.ab", {{"a/Coin.png", Png(1)}, {"b/Coin.txt", Bytes("x")}}), BundleWriteError);
}

TEST_F(BundleTest, OpeningArbitraryBytesNeverCrashes) {
  const auto good = BundleWriter::Write("ui.ab", {{"text/Note.txt", Bytes("hello")}}, false);
  ASSERT_TRUE(AssetBundle::LoadFromMemory(good, "good"));
  // Every single-byte change of a valid archive either opens or is refused.
  for (std::size_t i = 0; i < good.size(); ++i) {
    auto bytes = good;
    // Flipping all eight bits guarantees that the byte differs from the original.
    bytes[i] ^= 0xff;
    // There is no expectation here: the test passes by reaching the end, and a copy that still
    // opens is unloaded before the next.
    if (Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory(bytes, "mutated")) bundle->Unload(true);
  }
}

}  // namespace
