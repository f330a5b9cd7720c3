// The file list and path list formats, and the path helpers.

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "framework/resources/PathUtils.h"
#include "framework/resources/ResourceAb.h"
#include "framework/resources/ResourcePath.h"
#include "framework/resources/ResourcePathConfig.h"
#include "framework/resources/ResourcePathInfo.h"
#include "platform/console/Console.h"
#include "platform/core/Application.h"
#include "tests/support/TestRuntime.h"

namespace {

using QV::ResourceAb;
using QV::ResourcePath;

// Checks the line formats of the file list and the path list, then the path list read from disk,
// the folder getters and the path helpers. Rows of a table drive the file-list parser, one test
// per row, and single tests cover the empty line and the way back from written text. Console
// messages are counted too, because a bad line must give no entry and also be reported exactly
// once. The path-list fixture works in a temporary folder and resets the cached paths before and
// after each test.
struct FileListCase {
  const char* name;
  const char* line;
  bool parses;
  // Rows that must not parse leave out the fields from here on, as the test compares them only
  // after a successful parse.
  const char* shortPath = "";
  std::uint32_t crc32 = 0;
  std::int64_t size = 0;
};

class FileListLineTest : public ::testing::TestWithParam<FileListCase> {
 protected:
  // A new fixture is made for each row, so the counts start at zero every time.
  ConsoleCapture console;
};

TEST_P(FileListLineTest, ParsesOrReportsTheLine) {
  const FileListCase& c = GetParam();
  const std::optional<ResourceAb> entry = ResourceAb::Parse(c.line);
  // A fatal check, because the lines below dereference the entry and must not run on an empty one.
  ASSERT_EQ(entry.has_value(), c.parses);
  if (c.parses) {
    EXPECT_EQ(entry->shortPath, c.shortPath);
    EXPECT_EQ(entry->crc32, c.crc32);
    EXPECT_EQ(entry->size, c.size);
    // The line has no field for this flag, so a parsed entry starts with it off.
    EXPECT_FALSE(entry->needCopy);
    EXPECT_EQ(console.Count(LogChannel::Error), 0);
  } else {
    EXPECT_EQ(console.Count(LogChannel::Error, std::string("can't parse ResourcesAb:") + c.line), 1);
  }
}

// A line needs five fields. The checksum is an unsigned 32-bit number: 4294967295 passes, and
// 4294967296 is refused rather than wrapped to 0. The size is signed 64-bit, so -1 passes and
// 9223372036854775808 does not. Row names become test names, so they must be unique and contain no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Lines, FileListLineTest,
    ::testing::Values(
        FileListCase{"Plain", "a b c 1 2", true, "a", 1, 2},
        FileListCase{"ExtraSpaces", "  a   b  c 1    2   ", true, "a", 1, 2},
        FileListCase{"LaterFieldsIgnored", "a b c 1 2 extra fields", true, "a", 1, 2},
        FileListCase{"TabIsNoSeparator", "a\tx b c 1 2", true, "a\tx", 1, 2},
        FileListCase{"LargestCrcAndNegativeSize", "a b c 4294967295 -1", true, "a", 4294967295u, -1},
        FileListCase{"LargestSize", "a b c 0 9223372036854775807", true, "a", 0,
                     std::numeric_limits<std::int64_t>::max()},
        FileListCase{"CrcOneAboveItsRange", "a b c 4294967296 2", false},
        FileListCase{"NegativeCrc", "a b c -1 2", false},
        FileListCase{"SizeAboveItsRange", "a b c 1 9223372036854775808", false},
        FileListCase{"FourFields", "a b c 1", false},
        FileListCase{"NumberWithTrailingText", "a b c 1x 2", false},
        FileListCase{"OnlySpaces", "   ", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileListFormat, EmptyLineGivesNothingSilentlyAndWrittenFormParsesBack) {
  ConsoleCapture console;
  // Only a truly empty line is silent; the OnlySpaces row above shows that a line of blanks is
  // reported.
  EXPECT_FALSE(ResourceAb::Parse(""));
  EXPECT_EQ(console.Count(LogChannel::Error), 0);

  ResourceAb entry;
  entry.shortPath = "ui/hud.ab";
  entry.name = "hud";
  entry.md5 = "900150983cd24fb0d6963f7d28e17f72";
  entry.crc32 = 4294967295u;
  entry.size = -1;
  // Set to show that the flag is not written: the text below has five fields and no trace of it.
  entry.needCopy = true;
  const std::string text = entry.ToString();
  EXPECT_EQ(text, "ui/hud.ab hud 900150983cd24fb0d6963f7d28e17f72 4294967295 -1");
  const std::optional<ResourceAb> again = ResourceAb::Parse(text);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->shortPath, entry.shortPath);
  EXPECT_EQ(again->name, entry.name);
  EXPECT_EQ(again->md5, entry.md5);
  EXPECT_EQ(again->crc32, entry.crc32);
  EXPECT_EQ(again->size, entry.size);
}

TEST(PathListFormat, ParsesThreeFieldsAndReportsShortLines) {
  ConsoleCapture console;
  // Repeated spaces are skipped and the fourth field is dropped, so ToString gives a tidied line,
  // not the original text.
  const std::optional<ResourcePath> entry = ResourcePath::Parse("  ui/bag  uibundle Bag  later ");
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->path, "ui/bag");
  EXPECT_EQ(entry->assetbunleName, "uibundle");
  EXPECT_EQ(entry->assetName, "Bag");
  EXPECT_EQ(entry->ToString(), "ui/bag uibundle Bag");
  EXPECT_FALSE(ResourcePath::Parse(""));
  // Checked before the short line is parsed, so that a message about the empty line could not be
  // mistaken for the one expected next.
  EXPECT_EQ(console.Count(LogChannel::Error), 0);
  EXPECT_FALSE(ResourcePath::Parse("ui/bag uibundle"));
  EXPECT_EQ(console.Count(LogChannel::Error, "can't parse ResourcePath:ui/bag uibundle"), 1);
}

class PathListFileTest : public RuntimeTest {
 protected:
  PathListFileTest() {
    Application::SetPersistentDataPath(data.path());
    // The folder getters may have cached an earlier test's paths, so they are cleared once the new
    // folder is set.
    QV::ResourcePathConfig::Reset();
  }
  ~PathListFileTest() override { QV::ResourcePathConfig::Reset(); }

  void WritePathList(const std::string& text) {
    std::filesystem::create_directories(data.path() / "Android");
    // Binary mode keeps the line ends exactly as the test wrote them, which matters for the mixed
    // ones below.
    std::ofstream(data.path() / "Android" / "pathlist.txt", std::ios::binary) << text;
  }
  QV::ResourcePathInfo info;
};

TEST_F(PathListFileTest, LaterLineWinsLookupIsExactAndShortLinesAreSkipped) {
  // CR LF, a lone CR and a lone LF each end a line. If the lone CR did not, "broken line" would
  // run on into the second ui/bag entry and parse as a line of its own.
  WritePathList("ui/bag uibundle Bag\r\n\r\nbroken line\rui/bag other Bag2\nScenes/Level2 scenes Level2");
  info.Init();
  ResourcePath found;
  ASSERT_TRUE(info.TryGetResourcePath("ui/bag", found));
  EXPECT_EQ(found.assetbunleName, "other");
  EXPECT_EQ(found.assetName, "Bag2");
  // Differs from the stored path only in the case of its first two letters, and that is enough to
  // miss.
  EXPECT_FALSE(info.TryGetResourcePath("UI/bag", found));
  EXPECT_TRUE(info.TryGetResourcePath("Scenes/Level2", found));
  // Three lines parse, but the second ui/bag replaces the first, which leaves two entries.
  EXPECT_EQ(info.pathCaches.size(), 2u);
  EXPECT_EQ(Errors("can't parse ResourcePath:broken line"), 1);
}

TEST_F(PathListFileTest, MissingListLeavesEveryLookupFailingWithoutAMessage) {
  WritePathList("ui/bag uibundle Bag\n");
  // Filled once first, so that the empty result after the second Init shows the old entries were
  // dropped.
  info.Init();
  std::filesystem::remove(data.path() / "Android" / "pathlist.txt");
  info.Init();
  ResourcePath found;
  EXPECT_FALSE(info.TryGetResourcePath("ui/bag", found));
  EXPECT_TRUE(info.pathCaches.empty()) << "Init starts from an empty list";
  EXPECT_EQ(Errors(), 0);
}

TEST_F(PathListFileTest, FoldersComeFromTheApplication) {
  using QV::ResourcePathConfig;
  const std::string local = data.path().generic_string() + "/";
  EXPECT_EQ(ResourcePathConfig::LOCAL_ASSETBUNLE_ASSET_PATH(), local);
  EXPECT_EQ(ResourcePathConfig::LOCAL_FILELIST_TXT_PATH(), local + "filelist.txt");
  EXPECT_EQ(ResourcePathConfig::GetDataFolder(), local + "Android/");
  EXPECT_EQ(ResourcePathConfig::GetPlatformPath(), "Android");
  // The fixture's Reset left the cache empty; the first call of the getter below fills it.
  EXPECT_TRUE(ResourcePathConfig::_WWW_STREAMING_ASSET_PATH.empty());
  const std::string www = ResourcePathConfig::WWW_STREAMING_ASSET_PATH();
  EXPECT_EQ(www, Application::streamingAssetsPath().generic_string() + "/");
  EXPECT_EQ(ResourcePathConfig::_WWW_STREAMING_ASSET_PATH, www) << "cached on first read";
}

TEST(PathUtilsTest, MakeSureDirectoryExistCreatesTheFoldersOfAPath) {
  TempFolder root;
  const std::filesystem::path before = std::filesystem::current_path();
  // The relative paths below resolve against the current folder, which belongs to the whole
  // process, so it is put back before the checks.
  std::filesystem::current_path(root.path());
  PathUtils::MakeSureDirectoryExist("single");
  // Backslashes separate pieces as slashes do, and the last piece becomes a folder too, so a file
  // name at the end would be created as a folder.
  PathUtils::MakeSureDirectoryExist("a\\b\\c");
  PathUtils::MakeSureDirectoryExist(root.path().generic_string() + "/d/e");
  std::filesystem::current_path(before);
  EXPECT_FALSE(std::filesystem::exists(root.path() / "single")) << "a path of one piece creates nothing";
  EXPECT_TRUE(std::filesystem::is_directory(root.path() / "a" / "b" / "c"));
  EXPECT_TRUE(std::filesystem::is_directory(root.path() / "d" / "e"));
  EXPECT_EQ(PathUtils::ToLinuxPath("a\\b/c\\"), "a/b/c/");
}

TEST(PathUtilsTest, SafeRelativePathsStayBelowTheirFolder) {
  // Two dots are refused only when they form a whole piece, so "..name" and "a..b/c" pass.
  for (const char* safe : {"a.ab", "ui/hud.ab", "Android", "Config/levels.json", "..name", "a..b/c"})
    EXPECT_TRUE(PathUtils::IsSafeRelativePath(safe)) << safe;
  // Refused are the empty path, absolute paths, pieces that are ".", ".." or empty, drive letters,
  // backslashes and line breaks. "a/.." is refused as well, although it would not climb above the
  // folder.
  for (const char* unsafe : {"", "/etc/passwd", "../x", "a/../../x", "a/..", "./a", "a//b", "a/", "C:x",
                             "C:/x", "a\\..\\..\\x", "\\\\server\\share", "a\nb"})
    EXPECT_FALSE(PathUtils::IsSafeRelativePath(unsafe)) << unsafe;
  EXPECT_TRUE(PathUtils::IsSafeFileName("PathMarker"));
  // A file name is a single piece, so a path that passes the check above can still fail this one.
  EXPECT_FALSE(PathUtils::IsSafeFileName("ui/PathMarker"));
  EXPECT_FALSE(PathUtils::IsSafeFileName(".."));
}

}  // namespace
