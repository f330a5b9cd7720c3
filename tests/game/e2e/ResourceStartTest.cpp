// End to end: the game starts through the resource system. The first start on
// an empty data folder copies the packaged archives (the console names each
// file), the second copies nothing, and both play the same autoplay levels.

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/util/FileContents.h"
#include "tests/support/ProgramRun.h"
#include "tests/support/TestRuntime.h"

namespace {

// The game's run: what it printed (output) and its console (err).
struct GameRun {
  ProgramRun run;
  std::string err;
};

GameRun RunGame(const std::string& arguments, const std::filesystem::path& consoleFile) {
  GameRun game{ProgramRun::StartWithConsoleIn("app/bastion/bastion", arguments, consoleFile), ""};
  game.err = ReadFileText(consoleFile).value_or("");
  return game;
}

int CountMatches(const std::string& text, const std::regex& pattern) {
  return int(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

TEST(ResourceStartTest, FirstStartCopiesThePackageAndTheSecondCopiesNothing) {
  TempFolder logs;
  TempFolder data;
  const std::filesystem::path packaged = std::filesystem::path(BASTION_BINARY_DIR) / "app/bastion/packaged";
  const std::string packagedList = ReadFileText(packaged / "Android" / "filelist.txt").value_or("");
  ASSERT_FALSE(packagedList.empty()) << "the build writes the packaged folder next to the game";
  const int files = int(std::count(packagedList.begin(), packagedList.end(), '\n'));

  const std::string args = "--headless --autoplay --levels 2 --seed 5 --data-dir " + data.path().string();
  const std::regex copied("bastion: copied ");
  const std::regex level(R"(level \d+: (won|lost), \d+\.\d s, \d+ kills, \d+ gold, gates \+\d+ -\d+\n)");

  const GameRun first = RunGame(args, logs.path() / "first.txt");
  EXPECT_EQ(first.run.status, 0) << first.err;
  EXPECT_EQ(CountMatches(first.err, copied), files) << first.err;
  EXPECT_EQ(CountMatches(first.run.output, level), 2) << first.run.output;
  EXPECT_EQ(ReadFileText(data.path() / "filelist.txt").value_or(""), packagedList);
  EXPECT_TRUE(std::filesystem::exists(data.path() / "Android" / "stages.ab"));

  const GameRun second = RunGame(args, logs.path() / "second.txt");
  EXPECT_EQ(second.run.status, 0) << second.err;
  EXPECT_EQ(CountMatches(second.err, copied), 0) << second.err;
  EXPECT_EQ(CountMatches(second.run.output, level), 2) << second.run.output;
  EXPECT_EQ(first.run.output.substr(0, first.run.output.find(',', first.run.output.find("kills"))),
            second.run.output.substr(0, second.run.output.find(',', second.run.output.find("kills"))))
      << "the same levels, only the saved gold grows";
  EXPECT_EQ(CountMatches(first.err + second.err, std::regex("can't|refused")), 0);
}

}  // namespace
