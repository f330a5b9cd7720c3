// End to end: the game starts through the resource system. The first start on
// an empty data folder copies the packaged archives (the console names each
// file), the second copies nothing, and both play the same autoplay levels.

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/util/FileContents.h"
#include "tests/support/TestRuntime.h"

namespace {

struct GameRun {
  // Stays -1 when the pipe cannot be opened, so a game that never ran cannot pass for an exit with
  // 0.
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the game through the shell and waits for its end. A pipe opened for reading carries
// standard output only, so standard error goes to errFile; kept apart, the copy messages and the
// level results can be counted separately.
GameRun RunGame(const std::string& arguments, const std::filesystem::path& errFile) {
  const std::string command = std::string(BASTION_BINARY_DIR) + "/app/bastion/bastion " + arguments + " 2>" +
                              errFile.string();
  GameRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 512> chunk{};
  while (std::fgets(chunk.data(), int(chunk.size()), pipe) != nullptr) run.out += chunk.data();
  // pclose waits for the process to end, so the error file is read only after it, when nothing
  // more will be written.
  run.status = ::pclose(pipe);
  run.err = ReadFileText(errFile).value_or("");
  return run;
}

// Counts matches that do not overlap. A default-constructed iterator marks the end of the
// sequence, so the distance to it is the number of matches.
int CountMatches(const std::string& text, const std::regex& pattern) {
  return int(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

TEST(ResourceStartTest, FirstStartCopiesThePackageAndTheSecondCopiesNothing) {
  TempFolder logs;
  TempFolder data;
  const std::filesystem::path packaged = std::filesystem::path(BASTION_BINARY_DIR) / "app/bastion/packaged";
  const std::string packagedList = ReadFileText(packaged / "Android" / "filelist.txt").value_or("");
  ASSERT_FALSE(packagedList.empty()) << "the build writes the packaged folder next to the game";
  // Counts one file per newline, so a list of three lines, each ended by a newline, gives 3.
  const int files = int(std::count(packagedList.begin(), packagedList.end(), '\n'));

  // Both runs use the same arguments: the fixed seed makes their levels comparable, and the shared
  // data folder lets the second find what the first copied.
  const std::string args = "--headless --autoplay --levels 2 --seed 5 --data-dir " + data.path().string();
  const std::regex copied("bastion: copied ");
  const std::regex level(R"(level \d+: (won|lost), \d+\.\d s, \d+ kills, \d+ gold, gates \+\d+ -\d+\n)");

  const GameRun first = RunGame(args, logs.path() / "first.txt");
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(CountMatches(first.err, copied), files) << first.err;
  EXPECT_EQ(CountMatches(first.out, level), 2) << first.out;
  EXPECT_EQ(ReadFileText(data.path() / "filelist.txt").value_or(""), packagedList);
  EXPECT_TRUE(std::filesystem::exists(data.path() / "Android" / "stages.ab"));

  const GameRun second = RunGame(args, logs.path() / "second.txt");
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(CountMatches(second.err, copied), 0) << second.err;
  EXPECT_EQ(CountMatches(second.out, level), 2) << second.out;
  // Compares the outputs up to the first comma after the first "kills". A line such as "level 1:
  // won, 12.3 s, 40 kills, 90 gold" is compared as far as "40 kills", leaving out the gold.
  EXPECT_EQ(first.out.substr(0, first.out.find(',', first.out.find("kills"))),
            second.out.substr(0, second.out.find(',', second.out.find("kills"))))
      << "the same levels, only the saved gold grows";
  EXPECT_EQ(CountMatches(first.err + second.err, std::regex("can't|refused")), 0);
}

}  // namespace
