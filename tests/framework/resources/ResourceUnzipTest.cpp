// The first-run copy of the packaged files into the writable data folder.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/resources/ResourceUnzip.h"
#include "platform/core/GameObject.h"
#include "platform/util/FileContents.h"
#include "tests/framework/resources/ResourceFixture.h"

namespace {

// The three entries stand in packaged order, which the tests rely on when they index files[2] as
// the hud or compare whole lists. P()/Android holds filelist.txt and, one level deeper, the
// packaged files; the copies land in W()/Android.
class ResourceUnzipTest : public ResourceFixture {
 protected:
  ResourceUnzipTest() {
    files = {{"Android", Bytes("manifest")}, {"pathlist.txt", Bytes("a/b x y\n")}, {"ui/hud.ab", Bytes("hud")}};
  }
  // The marker text tells a file that could not be read from one that is merely empty.
  [[nodiscard]] std::string Local(const std::string& shortPath) const {
    return ReadFileText(W() / "Android" / shortPath).value_or("<missing>");
  }
  // Each entry ends in a newline, the last one too, so lists can be joined by plain concatenation
  // and compared as exact text.
  [[nodiscard]] std::string Lines(const std::vector<PackagedFile>& list) const {
    std::string text;
    for (const PackagedFile& file : list) text += ListLine(file) + "\n";
    return text;
  }
  std::vector<PackagedFile> files;
};

TEST_F(ResourceUnzipTest, FirstRunCopiesEverythingAndReportsEachFileBeforeCounting) {
  Package(files);
  ASSERT_TRUE(RunCopy());
  EXPECT_EQ(completions, 1);
  const std::string target = W().generic_string() + "/Android/";
  ASSERT_EQ(progress.size(), 3u);
  // The fraction is files already dealt with over files to copy, sent before the current one
  // counts: 0/3, 1/3, 2/3. It never reaches 1; the end is told by the completion callback alone.
  EXPECT_FLOAT_EQ(progress[0].first, 0.0f);
  EXPECT_FLOAT_EQ(progress[1].first, 1.0f / 3);
  EXPECT_FLOAT_EQ(progress[2].first, 2.0f / 3);
  EXPECT_EQ(progress[2].second, target + "ui/hud.ab");
  EXPECT_EQ(LocalList(), Lines(files)) << "the packaged entries in packaged order";
  EXPECT_EQ(Local("Android"), "manifest");
  EXPECT_EQ(Local("ui/hud.ab"), "hud");
  EXPECT_FALSE(std::filesystem::exists(W() / "Android" / "ui" / "hud.ab.part"));
  runtime->Step();
  EXPECT_EQ(GameObject::Find("ResourceUnzip"), nullptr) << "the copier's object is gone once done";
}

TEST_F(ResourceUnzipTest, UnchangedSecondRunCopiesNothingAndStillCompletes) {
  Package(files);
  ASSERT_TRUE(RunCopy());
  const std::string list = LocalList();
  std::filesystem::resize_file(W() / "Android" / "ui" / "hud.ab", 1);  // a copy would restore it
  ASSERT_TRUE(RunCopy());
  EXPECT_EQ(completions, 2);
  // The first run left three reports, so an empty list here shows that progress covers the latest
  // run only, while completions adds up over both.
  EXPECT_TRUE(progress.empty());
  EXPECT_EQ(LocalList(), list);
  // The decision rests on the two lists and not on the file on disk, so the shortened file stays
  // as it is.
  EXPECT_EQ(Local("ui/hud.ab"), "h");
}

TEST_F(ResourceUnzipTest, AnEntryDifferingInSizeOnlyIsCopiedAgain) {
  Package(files);
  ASSERT_TRUE(RunCopy());
  const std::string list = LocalList();
  std::string stale = list;
  const std::string hudLine = ListLine(files[2]);
  // Only the last character of the hud line changes, so the path in front still matches the
  // packaged entry.
  stale.replace(stale.find(hudLine), hudLine.size(), hudLine.substr(0, hudLine.size() - 1) + "7");
  WriteLocalList(stale);
  ASSERT_TRUE(RunCopy());
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_EQ(progress[0].second, W().generic_string() + "/Android/ui/hud.ab");
  // The fraction runs over the files that need copying: the hud is third in the package but the
  // only one here, so it reports 0/1 and not 2/3.
  EXPECT_FLOAT_EQ(progress[0].first, 0.0f);
  // The fresh line takes the place of the stale one; were it appended instead, the hud would be
  // listed twice.
  EXPECT_EQ(LocalList(), list);
}

TEST_F(ResourceUnzipTest, AnEntryOnlyInTheLocalListKeepsItsLineAndFile) {
  const PackagedFile old{"old.ab", Bytes("old")};
  WriteLocalList(ListLine(old) + "\n");
  // An ofstream does not create folders, so the parent must exist before the file is written.
  std::filesystem::create_directories(W() / "Android");
  std::ofstream(W() / "Android" / "old.ab") << "old";
  Package(files);
  ASSERT_TRUE(RunCopy());
  EXPECT_EQ(progress.size(), 3u);
  EXPECT_EQ(LocalList(), ListLine(old) + "\n" + Lines(files)) << "local entries first, then the new ones";
  EXPECT_EQ(Local("old.ab"), "old");
}

TEST_F(ResourceUnzipTest, ThePackagedListEndsAtItsFirstEmptyLineAndBadLinesAreSkipped) {
  const PackagedFile late{"late.ab", Bytes("late")};
  Package({files[0], files[1], files[2], late});
  // Overwrites the list that Package wrote. The late file itself stays in the package, so only its
  // place after the empty line can keep it from being copied.
  std::ofstream(P() / "Android" / "filelist.txt", std::ios::trunc)
      << Lines({files[0], files[1]}) << "not a line\n" << Lines({files[2]}) << "\n" << Lines({late});
  ASSERT_TRUE(RunCopy());
  EXPECT_EQ(LocalList(), Lines(files));
  EXPECT_FALSE(std::filesystem::exists(W() / "Android" / "late.ab"));
  // The same bad line is reported twice, once under each message, and the entry after it is still
  // read.
  EXPECT_EQ(Errors("can't parse ResourcesAb:not a line"), 1);
  EXPECT_EQ(Errors("can't parse the:not a line"), 1);
}

TEST_F(ResourceUnzipTest, AnInterruptedRunIsResumedByTheNextStart) {
  Package(files);
  // Init is called directly because RunCopy would carry the run through to its completion.
  QV::ResourceUnzip::Instance().Init([this] { ++completions; },
                                     [this](float fraction, const std::string& path) {
                                       progress.emplace_back(fraction, path);
                                     });
  ASSERT_TRUE(StepUntil([&] { return progress.size() == 2; }));
  Restart();  // the process ends with the second file copied, its line maybe not yet written
  EXPECT_EQ(completions, 0);
  // Depending on when the stop came, this may hold fewer lines than there are files copied.
  const std::string partial = LocalList();
  // A search that may only match at position 0 is a prefix test; an empty list passes it too.
  EXPECT_EQ(Lines(files).rfind(partial, 0), 0u) << "the list names a prefix of the entries: " << partial;
  for (const auto& item : std::filesystem::recursive_directory_iterator(W()))
    EXPECT_NE(item.path().extension(), ".part") << item.path();

  ASSERT_TRUE(RunCopy());
  EXPECT_EQ(LocalList(), Lines(files));
  // The next start skips just what was listed: with one line written, two files are reported
  // again.
  EXPECT_EQ(progress.size(), 3u - std::count(partial.begin(), partial.end(), '\n'));
  EXPECT_EQ(Local("ui/hud.ab"), "hud");
}

TEST_F(ResourceUnzipTest, APartFileLeftByAKilledStartIsReplacedAndNeverTakenForTheTarget) {
  Package(files);
  std::filesystem::create_directories(W() / "Android" / "ui");
  std::ofstream(W() / "Android" / "ui" / "hud.ab.part") << "h";  // killed while writing
  // The lists differ in the hud alone, so one report is expected, and the two listed files are put
  // in place by hand to match.
  WriteLocalList(Lines({files[0], files[1]}));                  // ... after the first two were listed
  std::ofstream(W() / "Android" / "Android") << "manifest";
  std::ofstream(W() / "Android" / "pathlist.txt") << "a/b x y\n";
  ASSERT_TRUE(RunCopy());
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_EQ(Local("ui/hud.ab"), "hud");
  EXPECT_FALSE(std::filesystem::exists(W() / "Android" / "ui" / "hud.ab.part"));
  EXPECT_EQ(LocalList(), Lines(files));
}

TEST_F(ResourceUnzipTest, AFileWhoseDigestDoesNotMatchIsLeftOutAndCopiedAgainNextTime) {
  Package(files);
  // With the size unchanged, only the digest can tell the two contents apart.
  std::ofstream(P() / "Android" / "Android" / "ui" / "hud.ab", std::ios::trunc) << "HUD";  // same size, other md5
  ASSERT_TRUE(RunCopy());
  EXPECT_EQ(Errors("copied file does not match the file list: ui/hud.ab"), 1);
  // Leaving the line out is what brings the retry: the next run finds no local entry for the hud
  // and copies that one file.
  EXPECT_EQ(LocalList(), Lines({files[0], files[1]}));
  EXPECT_FALSE(std::filesystem::exists(W() / "Android" / "ui" / "hud.ab"));
  EXPECT_FALSE(std::filesystem::exists(W() / "Android" / "ui" / "hud.ab.part"));
  EXPECT_EQ(progress.size(), 3u) << "the bar still moves past it";

  std::ofstream(P() / "Android" / "Android" / "ui" / "hud.ab", std::ios::trunc) << "hud";
  ASSERT_TRUE(RunCopy());
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_EQ(Local("ui/hud.ab"), "hud");
  EXPECT_EQ(LocalList(), Lines({files[0], files[1], files[2]}));
}

TEST_F(ResourceUnzipTest, AMissingPackagedFileIsReportedAndNotListed) {
  Package(files);
  std::filesystem::remove(P() / "Android" / "Android" / "pathlist.txt");
  ASSERT_TRUE(RunCopy());
  EXPECT_EQ(Errors("can't copy"), 1);
  // One failed file does not stop the run: the third entry is still copied and listed, and
  // completion is still signalled.
  EXPECT_EQ(LocalList(), Lines({files[0], files[2]}));
}

TEST_F(ResourceUnzipTest, HostileEntriesReadAndWriteNothingOutsideTheDataFolders) {
  // Files a hostile entry would reach if it were followed.
  std::filesystem::create_directories(Root() / "outside");
  std::ofstream(Root() / "outside" / "secret.ab") << "secret";
  std::ofstream(P() / "secret.ab") << "secret";
  const PackagedFile secret{"x", Bytes("secret")};
  std::string hostile;
  // The spellings differ on purpose: climbing with "..", an absolute path, a climb behind an
  // ordinary folder name, backslashes, a drive letter, and an empty segment in an otherwise valid
  // path.
  for (const char* path : {"../../outside/secret.ab", "../secret.ab", "/etc/hostname", "a/../../../secret.ab",
                           "..\\..\\secret.ab", "C:/secret.ab", "ui//hud.ab"})
    hostile += ListLine({path, secret.bytes}) + "\n";
  WriteLocalList(ListLine({"../../outside/local.ab", secret.bytes}) + "\n");
  Package(files, hostile);
  // Taken after all the setup, so the later difference holds only what the copier itself wrote.
  const std::vector<std::string> before = Tree();

  ASSERT_TRUE(RunCopy());
  // Seven entries come from the packaged list and one from the local list. The refused local line
  // is also dropped from the rewritten list, unlike an ordinary local-only entry.
  EXPECT_EQ(Errors("refused a file list entry outside the data folder"), 8);
  EXPECT_EQ(progress.size(), 3u);
  EXPECT_EQ(LocalList(), Lines(files));
  std::vector<std::string> added;
  for (const std::string& file : Tree())
    if (std::find(before.begin(), before.end(), file) == before.end()) added.push_back(file);
  // The local list is absent here because WriteLocalList had already created it before the
  // snapshot.
  EXPECT_EQ(added, (std::vector<std::string>{"W/Android/Android", "W/Android/pathlist.txt", "W/Android/ui/hud.ab"}));
}

}  // namespace
