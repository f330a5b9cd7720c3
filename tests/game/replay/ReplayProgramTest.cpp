// Replays through the game executable: a recorded autoplay (taps on the play
// button, a drag on the field) plays back headless to the same digests and
// level lines; a replay of other content is refused; a checked-in replay,
// recorded by the dev build, gives its recorded digests in every build.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tests/support/ProgramRun.h"
#include "tests/support/TestRuntime.h"

namespace fs = std::filesystem;

namespace {

const char* kBastion = "app/bastion/bastion";

fs::path Fixture(const std::string& name) { return fs::path(BASTION_SOURCE_DIR) / "tests/game/replay/data" / name; }

// A file that cannot be opened gives an empty string and no error, so callers have to check that
// they got something.
std::string ReadText(const fs::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Empty lines are dropped, so a blank line at the end of a file does not become an entry in the
// comparison.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) lines.push_back(line);
  return lines;
}

TEST(ReplayProgramTest, ARecordedRunReplaysHeadlessToTheSameDigestsAndLevelLines) {
  // The recording uses one data folder and the replay another, still empty, so the replay can get
  // the saved record only from the replay file.
  TempFolder data, fresh;
  const fs::path replay = data.path() / "run.replay";
  // A first run leaves gold in the save, so the recorded run starts from a saved record.
  ASSERT_EQ(ProgramRun::Start(kBastion, "--headless --autoplay --levels 1 --data-dir " + data.path().string()).status, 0);
  // The seed is given here alone, since the replay file carries it. The digest interval is given
  // to both runs, because different intervals would print different lines.
  const ProgramRun recorded = ProgramRun::Start(
      kBastion, "--headless --autoplay --levels 2 --seed 5 --digest-every 30 --record " + replay.string() +
                    " --data-dir " + data.path().string());
  ASSERT_EQ(recorded.status, 0);
  ASSERT_EQ(recorded.Lines("level").size(), 2u);
  // Guards the comparisons below, as two runs that print no digests would also be equal.
  ASSERT_GT(recorded.Lines("digest").size(), 10u);

  const ProgramRun replayed = ProgramRun::Start(
      kBastion, "--headless --digest-every 30 --replay " + replay.string() + " --data-dir " + fresh.path().string());
  EXPECT_EQ(replayed.status, 0);
  EXPECT_EQ(replayed.Lines("digest"), recorded.Lines("digest"));
  EXPECT_EQ(replayed.Lines("level"), recorded.Lines("level"));
  // The search starts at a line break, so it matches a save line only at its beginning, and the
  // digits after it rule out an empty save.
  EXPECT_NE(ReadText(replay).find("\nsave 7b"), std::string::npos) << "the saved record is in the replay";
}

TEST(ReplayProgramTest, AReplayOfOtherContentIsRefused) {
  TempFolder data, content;
  const fs::path replay = data.path() / "run.replay";
  ASSERT_EQ(ProgramRun::Start(kBastion, "--headless --autoplay --levels 1 --seed 2 --record " + replay.string() +
                                            " --data-dir " + data.path().string())
                .status,
            0);
  const fs::path assets = content.path() / "assets";
  // The whole asset folder is copied and the change made in the copy, which leaves the shipped
  // table alone for the other tests.
  fs::copy(fs::path(BASTION_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
  const fs::path table = assets / "levels/LevelTable.asset.json";
  std::string text = ReadText(table);
  const std::size_t at = text.find("\"playerNumber\": 5");
  // Stops here when the table no longer holds this value. Without the check, replace would be
  // called with npos and throw.
  ASSERT_NE(at, std::string::npos);
  // 17 is the length of the text searched for, so the digit is swapped and everything around it
  // stays in place.
  text.replace(at, 17, "\"playerNumber\": 4");
  // The temporary stream is closed at the end of this statement, so the changed table is written
  // out before the program starts.
  std::ofstream(table) << text;

  const ProgramRun refused =
      ProgramRun::Start(kBastion, "--headless --replay " + replay.string() + " --assets " + assets.string(), true);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.output.find("recorded with other content"), std::string::npos) << refused.output;
  EXPECT_TRUE(refused.Lines("digest").empty()) << "nothing is played";
}

TEST(ReplayProgramTest, BrokenReplayFilesAreRefusedWithTheirLine) {
  TempFolder data;
  struct Case {
    const char* name;
    std::string text;
    const char* message;
  };
  const std::string start = "bastion-replay 1\nseed 1\ncontent 0\nscene Game\nstart-level 1\n";
  const std::string header = start + "screen 1080 1920\nstep 0x1.111112p-6\nsave \n";
  const Case cases[] = {
      {"not a replay", "hello\n", "not a replay of this game"},
      {"missing header", "bastion-replay 1\nseed 1\n", ":3: expected a \"content\" line"},
      {"bad entry", header + "5 button 7 1\n", ":9: not an entry of a frame"},
      {"huge screen", start + "screen 2000000000 2000000000\n",
       ":6: expected a \"screen\" line with a screen size of 1 to 16384 pixels each way"},
      {"endless step", start + "screen 1080 1920\nstep inf\n",
       ":7: expected a \"step\" line with a step above 0 and at most 1 s"},
      {"long step", start + "screen 1080 1920\nstep 2\n", ":7: expected a \"step\" line"},
      {"entry screen", header + "5 screen 0 1920\n", ":9: a screen size of 1 to 16384 pixels each way"},
      {"entry step", header + "5 step nan\n", ":9: a step of 0 to 1 s"},
      {"frame past int", header + "99999999999 button 0 1\n",
       ":9: frame 99999999999 is not from 1 to 2147483647"},
      {"frame going back", header + "5 button 0 1\n3 button 0 0\n", ":10: frame 3 is not from 5 to"},
  };
  for (const Case& c : cases) {
    const fs::path file = data.path() / "broken.replay";
    // Opening the stream empties the file, so the cases can share one name, and it is closed
    // before the program reads it.
    std::ofstream(file) << c.text;
    const ProgramRun run = ProgramRun::Start(kBastion, "--headless --replay " + file.string(), true);
    EXPECT_EQ(run.status, 1) << c.name;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << c.name << ": " << run.output;
  }
}

// The fixture was recorded by the dev build (see record-fixture.sh); any
// build - dev, release, the sanitizers - must replay it to the same digests.
// After a change to the content or to what a battle does, record it again.
TEST(ReplayProgramTest, TheCheckedInReplayGivesItsRecordedDigestsInThisBuild) {
  // A missing file would give an empty list here, which the size check on the next line catches.
  const std::vector<std::string> expected = SplitLines(ReadText(Fixture("level1.expected")));
  ASSERT_GT(expected.size(), 10u);
  const ProgramRun replayed =
      ProgramRun::Start(kBastion, "--headless --digest-every 30 --replay " + Fixture("level1.replay").string(), true);
  ASSERT_EQ(replayed.status, 0) << replayed.output
                                << "\n(content or rules changed? re-record: tests/game/replay/record-fixture.sh)";
  // Level lines come first and digests after them, whatever order the program printed them in. The
  // expected file has to keep the same order.
  std::vector<std::string> got = replayed.Lines("level");
  for (const std::string& line : replayed.Lines("digest")) got.push_back(line);
  EXPECT_EQ(got, expected);
}

}  // namespace
