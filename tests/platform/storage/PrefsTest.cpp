/*
 * Checks the static Prefs store against real SQLite files in a temporary folder. Most tests open
 * the store, change values, close and reopen it, so that what they read back has passed through
 * the file. Some go around the store: a second connection reads the file, raw SQL or raw bytes
 * plant bad content, and a forked child is killed while saving. Prefs outlives each fixture, so
 * the fixture closes and empties it between tests, while the console capture counts the errors
 * each test reports.
 */
#include "platform/storage/Prefs.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "platform/console/Console.h"
#include "platform/storage/PrefsDatabase.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary so the bytes compare exactly; a file that can't be opened gives an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so it is flushed and closed at the end of the statement, before the
// caller opens the file again.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the real name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/prefs-test-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    folder_ = pattern;
    file_ = folder_ / "prefs.sqlite";
  }
  void TearDown() override {
    // Closing comes first: DeleteAll on a closed store clears just the values in memory, which
    // would otherwise reach the next test. The folder goes last, when no connection uses it.
    Prefs::Close();
    Prefs::DeleteAll();
    fs::remove_all(folder_);
  }

  // What the file holds, read through a connection of its own.
  PrefMap OnDisk() const { return PrefsDatabase(file_).LoadAll(); }

  // Lives as long as the fixture, so error counts add up over several opens within one test.
  ConsoleCapture console_;
  fs::path folder_;
  fs::path file_;
};

TEST_F(PrefsTest, ValuesSurviveReopening) {
  // The quotes would end a string early if the key were pasted into SQL text; it has to be bound
  // as a parameter to come back unchanged.
  const std::string hostileKey = "it's\"; DROP TABLE prefs; --";
  Prefs::Open(folder_);
  ASSERT_TRUE(Prefs::IsOpen());
  Prefs::SetInt("gold", -7);
  Prefs::SetFloat("volume", 0.25f);
  // SQLite stores a bound NaN as NULL, so this value needs care on the way back.
  Prefs::SetFloat("nan", std::nanf(""));
  Prefs::SetString("data", "{\"Level\":1} 金币");
  // The length is given because a plain literal would stop at the zero byte and store just "a".
  Prefs::SetString(hostileKey, std::string("a\0b", 3));
  Prefs::SetInt("gone", 1);
  Prefs::Save();
  // The key is already in the file from the Save above, so Close has to write the deletion too.
  Prefs::DeleteKey("gone");
  Prefs::Close();

  Prefs::Open(folder_);
  EXPECT_EQ(Prefs::GetInt("gold"), -7);
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.25f);
  EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan")));
  EXPECT_EQ(Prefs::GetString("data"), "{\"Level\":1} 金币");
  EXPECT_EQ(Prefs::GetString(hostileKey), std::string("a\0b", 3));
  EXPECT_FALSE(Prefs::HasKey("gone"));
  EXPECT_EQ(console_.Count(LogChannel::Error), 0);

  // Clearing and a new value wait in the same unsaved batch. The clearing must be written first,
  // or "after" would be lost with the old rows.
  Prefs::DeleteAll();
  Prefs::SetInt("after", 2);
  Prefs::Close();
  Prefs::Open(folder_);
  EXPECT_FALSE(Prefs::HasKey("gold"));
  EXPECT_EQ(Prefs::GetInt("after"), 2);
}

TEST_F(PrefsTest, ReadsGiveTheDefaultForMissingKeysAndOtherTypes) {
  Prefs::Open(folder_);
  Prefs::SetInt("n", 3);
  Prefs::SetString("s", "text");
  EXPECT_EQ(Prefs::GetInt("missing", 9), 9);
  EXPECT_EQ(Prefs::GetString("missing"), "");
  // No conversion takes place: the stored integer 3 read as a float gives the default 1.5, not
  // 3.0.
  EXPECT_EQ(Prefs::GetFloat("n", 1.5f), 1.5f);
  EXPECT_EQ(Prefs::GetString("n", "d"), "d");
  EXPECT_EQ(Prefs::GetInt("s", 4), 4);
  EXPECT_TRUE(Prefs::HasKey("n"));
  // A key takes the type of its latest value.
  Prefs::SetFloat("n", 2.5f);
  EXPECT_EQ(Prefs::GetFloat("n"), 2.5f);
  EXPECT_EQ(Prefs::GetInt("n", -1), -1);
}

TEST_F(PrefsTest, RowsBeyondTheRangeOfTheirTypeAreIgnored) {
  Prefs::Open(folder_);
  Prefs::SetInt("kept", 1);
  Prefs::Close();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file_.c_str(), &db), SQLITE_OK);
  // 1099511627776 is 2^40, too wide for a 32-bit int, and 1e300 exceeds the largest float, about
  // 3.4e38. 3e38 still fits and must load. The row with type 7 must be skipped without harming its
  // neighbours.
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs VALUES ('wide', 0, 1099511627776), ('huge', 1, 1e300), "
                         "('big', 1, 3e38), ('odd', 7, 1)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  // The store is closed, so this empties memory and leaves the file alone; "kept" can then come
  // back from the file alone.
  Prefs::DeleteAll();
  Prefs::Open(folder_);
  EXPECT_EQ(Prefs::GetInt("kept"), 1);
  EXPECT_FALSE(Prefs::HasKey("wide"));
  EXPECT_FALSE(Prefs::HasKey("huge"));
  EXPECT_FALSE(Prefs::HasKey("odd"));
  EXPECT_FLOAT_EQ(Prefs::GetFloat("big"), 3e38f);
}

TEST_F(PrefsTest, UpdateSavesShortlyAfterTheFirstChange) {
  Prefs::Open(folder_);
  Prefs::SetInt("a", 1);
  // Two steps of 0.6 make 1.2 delays since the first change but 0.6 since the second. A timer
  // restarted by "b" would not have fired by the second check.
  Prefs::Update(Prefs::kAutoSaveDelay * 0.6f);
  Prefs::SetInt("b", 2);  // a later change does not postpone the save
  EXPECT_TRUE(OnDisk().empty());
  Prefs::Update(Prefs::kAutoSaveDelay * 0.6f);
  const PrefMap disk = OnDisk();
  EXPECT_EQ(disk.size(), 2u);
  EXPECT_EQ(std::get<int>(disk.at("b")), 2);
}

TEST_F(PrefsTest, DamagedFileIsReportedMovedAsideAndReplaced) {
  const std::string garbage(4096, '\x5a');
  WriteFile(file_, garbage);

  Prefs::Open(folder_);
  // Fatal on failure, because the next line indexes the first error text.
  ASSERT_EQ(console_.Count(LogChannel::Error, "is damaged"), 1);
  EXPECT_NE(console_.Texts(LogChannel::Error)[0].find(file_.string()), std::string::npos);
  EXPECT_EQ(ReadFile(folder_ / "prefs.sqlite.corrupt"), garbage);
  ASSERT_TRUE(Prefs::IsOpen());

  Prefs::SetInt("fresh", 1);
  Prefs::Close();
  Prefs::Open(folder_);
  EXPECT_EQ(Prefs::GetInt("fresh"), 1);
  // Still one error in total: reopening the replacement file reports nothing new.
  EXPECT_EQ(console_.Count(LogChannel::Error), 1);
}

// The first page of a b-tree of the file: the table or its key index.
int RootPage(const fs::path& file, const std::string& name) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = ?1", -1, &query, nullptr);
  sqlite3_bind_text(query, 1, name.c_str(), -1, SQLITE_TRANSIENT);
  // Gives 0 when the name is unknown; real pages count from 1.
  const int page = sqlite3_step(query) == SQLITE_ROW ? sqlite3_column_int(query, 0) : 0;
  // The statement must be finalized first, since sqlite3_close refuses to close a connection that
  // still has one.
  sqlite3_finalize(query);
  sqlite3_close(db);
  return page;
}

// The parameter is the name of the b-tree whose first page gets overwritten.
class DamagedPageTest : public PrefsTest, public ::testing::WithParamInterface<std::string> {};

// A plain read of every value does not visit the key index, so its damage is
// found only by the check at opening.
TEST_P(DamagedPageTest, IsFoundAtOpening) {
  Prefs::Open(folder_);
  // About 40 KB of values, so the table spreads over many pages.
  for (int i = 0; i < 400; ++i) Prefs::SetString("k" + std::to_string(i), std::string(100, 'v'));
  Prefs::Close();  // the last connection folds the log into the file
  const int page = RootPage(file_, GetParam());
  // Page 1 holds the file header and the schema, and damage there would be another case. This also
  // stops a 0 from a failed lookup before it enters the offset below.
  ASSERT_GT(page, 1);
  std::string bytes = ReadFile(file_);
  constexpr std::size_t kPageSize = 4096;
  // Pages count from 1, so page 2 starts at byte 4096. The replacement has the same length, so the
  // file size and the other pages stay as they were.
  bytes.replace((page - 1) * kPageSize, kPageSize, std::string(kPageSize, '\x7f'));
  WriteFile(file_, bytes);

  Prefs::Open(folder_);
  EXPECT_EQ(console_.Count(LogChannel::Error, "is damaged"), 1);
  EXPECT_TRUE(fs::exists(folder_ / "prefs.sqlite.corrupt"));
  EXPECT_TRUE(Prefs::IsOpen());
  // Nothing is salvaged from the damaged file, and the values set before closing don't linger in
  // memory either.
  EXPECT_FALSE(Prefs::HasKey("k0"));
}

INSTANTIATE_TEST_SUITE_P(Prefs, DamagedPageTest,
                         ::testing::Values("prefs", "sqlite_autoindex_prefs_1"));

TEST_F(PrefsTest, UnusableFolderKeepsSettingsInMemory) {
  WriteFile(folder_ / "blocker", "not a folder");
  // The path names a regular file, so no database can be created beneath it.
  Prefs::Open(folder_ / "blocker");
  EXPECT_FALSE(Prefs::IsOpen());
  EXPECT_EQ(console_.Count(LogChannel::Error, "in memory only"), 1);
  Prefs::SetInt("x", 5);
  Prefs::Save();
  EXPECT_EQ(Prefs::GetInt("x"), 5);
}

// The child writes rounds: in round r every pair a_i/b_i gets r in one Save,
// then it reports r through the pipe. It runs until it is killed.
[[noreturn]] void WriteRoundsForever(const fs::path& folder, int reportFd) {
  // After the fork the child shares the parent's standard output, and its log lines would mix with
  // the test's.
  Console::SetStandardOutput(false);
  Prefs::Open(folder);
  // Continues after the stored round, since the five children share one folder: if 9 was saved
  // last, the next child begins with 10.
  for (int round = Prefs::GetInt("round") + 1;; ++round) {
    for (int i = 0; i < 40; ++i) {
      const std::string index = std::to_string(i);
      Prefs::SetInt("a_" + index, round);
      Prefs::SetString("pad_" + index, std::string(300, static_cast<char>('a' + round % 26)));
      Prefs::SetInt("b_" + index, round);
    }
    Prefs::SetInt("round", round);
    Prefs::Save();
    // Reported after Save has returned, which lets the parent demand this round later. _exit skips
    // the exit handlers inherited from the test process.
    if (::write(reportFd, &round, sizeof round) != sizeof round) ::_exit(1);
  }
}

struct Rounds {
  int last = 0;  // 0 when the child stopped or took too long
  std::chrono::steady_clock::duration average{};
};

// Reads the rounds the child reports until it has saved `count` of them.
Rounds AwaitRounds(int fd, int count) {
  Rounds rounds;
  const auto start = std::chrono::steady_clock::now();
  for (int seen = 0; seen < count; ++seen) {
    pollfd waiting{fd, POLLIN, 0};
    // poll also returns 1 when the writer has closed its end; read then yields 0 bytes and the
    // wait fails at once. The 20 second limit applies to each round.
    if (::poll(&waiting, 1, 20000) != 1 ||
        ::read(fd, &rounds.last, sizeof rounds.last) != sizeof rounds.last) {
      return {};
    }
  }
  // The time includes the child's start and its opening of the store, so this is somewhat longer
  // than a plain round.
  rounds.average = (std::chrono::steady_clock::now() - start) / count;
  return rounds;
}

TEST_F(PrefsTest, KilledWriterLeavesAConsistentEarlierState) {
  // Each kill lands at another point of a round, most of them inside a Save.
  for (const double fraction : {0.1, 0.3, 0.5, 0.7, 0.9}) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(fds[0]);
      WriteRoundsForever(folder_, fds[1]);
    }
    ::close(fds[1]);
    // The parent's copy of the write end is closed by now; if it were open, a dead child would not
    // show as end of file.
    const Rounds rounds = AwaitRounds(fds[0], 8);
    std::this_thread::sleep_for(rounds.average * fraction);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(fds[0]);
    // Checked after the kill and the wait, so a failure here leaves no child running.
    ASSERT_GT(rounds.last, 0) << "the writer stopped early";

    Prefs::Open(folder_);
    ASSERT_TRUE(Prefs::IsOpen());
    EXPECT_EQ(console_.Count(LogChannel::Error), 0);
    const int round = Prefs::GetInt("round");
    // The child may finish more rounds between the last report and the kill, so after report 8 the
    // file may hold 8, 9 or later.
    EXPECT_GE(round, rounds.last);  // every Save that returned is kept
    const std::string pad(300, static_cast<char>('a' + round % 26));
    for (int i = 0; i < 40; ++i) {
      const std::string index = std::to_string(i);
      // Each value must belong to the same round; a mix would mean that part of a Save reached the
      // file.
      ASSERT_EQ(Prefs::GetInt("a_" + index), round) << "pair " << i;
      ASSERT_EQ(Prefs::GetInt("b_" + index), round) << "pair " << i;
      ASSERT_EQ(Prefs::GetString("pad_" + index), pad) << "pair " << i;
    }
    // Must close before the next fork, as an SQLite connection may not be carried into a child
    // process.
    Prefs::Close();
  }
}

}  // namespace
