// End to end: the real game content played through its interface, in process
// and through the bastion executable.

#include <array>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/Autoplay.h"
#include "game/app/GameModules.h"
#include "game/battle/PlayerManager.h"
#include "game/ui/TouchMove.h"
#include "game/ui/UiIPanel.h"
#include "game/units/Bastion.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyManager.h"
#include "game/units/Player.h"
#include "game/units/WarriorManager.h"
#include "tests/game/e2e/GameSceneFixture.h"

namespace {

// Drives the real scene through Autoplay, whose calls follow a fixed order: PressPlay, DrawPath,
// PlayToEnd, then PressNext for the panel that appears. Each reports failure through its result
// and leaves the reason in error().
class AutoplayTest : public GameSceneFixture {
 protected:
  AutoplayTest() {
    EXPECT_TRUE(Load("Game"));
    GameModules::Start();
    autoplay = std::make_unique<Autoplay>(*runtime);
  }

  PlayerManager& director() { return *PlayerManager::_Instantiate; }
  [[nodiscard]] int FirstWave() {
    const PlayerManager::batch& first = director().levelData->batchData.front();
    // A boss batch spawns one unit whatever its wave list says; otherwise the first wave's number
    // is the count.
    return first.boss != -1 ? 1 : first.waves.front();
  }

  // Belongs to the derived class, so it is destroyed before the runtime it was built on, which the
  // base fixture holds.
  std::unique_ptr<Autoplay> autoplay;
};

TEST_F(AutoplayTest, LevelOneIsWonThroughThePlayButtonAndADrawnPath) {
  ASSERT_TRUE(PlayerManager::_Instantiate) << "the game scene holds the director";
  ASSERT_TRUE(autoplay->PressPlay()) << autoplay->error();
  EXPECT_EQ(director().Level, 1);
  EXPECT_FALSE(director().UiIPanel->play_btn->transform().parent()->gameObject().activeSelf());
  EXPECT_EQ(int(director().EnemyManager_->enemies.size()), FirstWave()) << "the first wave stands at the start";
  EXPECT_FALSE(Enemy::mStart) << "the enemies wait for the squad";

  ASSERT_TRUE(autoplay->DrawPath()) << autoplay->error();
  const TouchMove& touch = *director().mTouchMove;
  EXPECT_TRUE(touch.HasSet);
  // The path drawn by default has exactly one marker per warrior, stricter than the bounds that
  // hold for the named shapes.
  EXPECT_EQ(touch.lastPath.size(), director().WarriorManager_->players.size()) << "one marker per warrior";

  const std::optional<Autoplay::LevelResult> result = autoplay->PlayToEnd();
  ASSERT_TRUE(result) << autoplay->error();
  EXPECT_TRUE(result->won);
  EXPECT_EQ(result->level, 1);
  // The level's gates add enemies on the way: every one of them is killed.
  EXPECT_GE(result->kills, director().EnemyCount);
  EXPECT_GT(result->seconds, 0.0f);
  EXPECT_TRUE(director().UiIPanel->winPanel->activeSelf());

  ASSERT_TRUE(autoplay->PressNext()) << autoplay->error();
  EXPECT_EQ(director().Level, 2) << "the win panel's button goes on";
  EXPECT_FALSE(director().UiIPanel->winPanel->activeSelf());
}

TEST_F(AutoplayTest, ALevelWithoutItsSquadIsLostAndItsReplayStartsOver) {
  ASSERT_TRUE(autoplay->PressPlay()) << autoplay->error();
  ASSERT_TRUE(autoplay->DrawPath()) << autoplay->error();
  Bastion& bastion = *director().bastion;
  const float fullHp = bastion.Hp;
  // A small hit that the bastion survives, so that the checks after the replay can tell a restored
  // bastion from an untouched one.
  bastion.Damege_atk(nullptr, 7);
  ASSERT_LT(bastion.CurrHp, fullHp);
  // A copy, because killing warriors may change the director's own list while the loop runs over
  // it.
  const std::vector<Ref<Player>> squad = director().WarriorManager_->players;
  for (const Ref<Player>& warrior : squad)
    if (warrior) warrior->Damege_atk(nullptr, 1000000);

  const std::optional<Autoplay::LevelResult> result = autoplay->PlayToEnd();
  ASSERT_TRUE(result) << autoplay->error();
  EXPECT_FALSE(result->won);
  EXPECT_TRUE(director().UiIPanel->losePanel->activeSelf());

  ASSERT_TRUE(autoplay->PressNext()) << autoplay->error();
  EXPECT_EQ(director().Level, 1) << "the lose panel's button replays the level";
  EXPECT_FALSE(director().UiIPanel->losePanel->activeSelf());
  // Reads the reference taken before the defeat, so this relies on the replay refilling the same
  // bastion object.
  EXPECT_EQ(bastion.CurrHp, fullHp);
  EXPECT_EQ(bastion.Hp, fullHp);
  EXPECT_EQ(int(director().EnemyManager_->enemies.size()), FirstWave()) << "the first wave again";
  ASSERT_TRUE(autoplay->DrawPath()) << autoplay->error() << ": the squad is rebuilt for the replay";
  EXPECT_EQ(int(director().WarriorManager_->players.size()), director().playerDogfaceCount);
}

// Runs the game executable and returns its standard output and exit code.
std::string RunGame(const std::string& arguments, int& status) {
  // Error output is discarded, which leaves standard output alone for the callers to parse.
  const std::string command = std::string(BASTION_BINARY_DIR) + "/app/bastion/bastion " + arguments + " 2>/dev/null";
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  // On this path status keeps the caller's value. Callers set it to -1 first, so a game that could
  // not be started is not taken for a success.
  if (pipe == nullptr) return out;
  // fgets fills at most 511 characters and a terminator per call; longer lines arrive in pieces
  // and are joined by the appending.
  std::array<char, 512> chunk{};
  while (std::fgets(chunk.data(), int(chunk.size()), pipe) != nullptr) out += chunk.data();
  // Waits for the program to end and gives its wait status, not the bare exit code. On Linux an
  // exit code of 2 arrives as 512, so callers need WEXITSTATUS for anything but 0.
  status = ::pclose(pipe);
  return out;
}

std::vector<std::string> LevelLines(const std::string& out) {
  // Matches a line such as "level 1: won, 12.3 s, 14 kills, 150 gold, gates +2 -1". Being static,
  // the pattern is compiled once.
  static const std::regex line(R"(level \d+: (won|lost), \d+\.\d s, \d+ kills, \d+ gold, gates \+\d+ -\d+)");
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < out.size()) {
    const std::size_t end = out.find('\n', at);
    const std::string text = out.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // regex_match needs the whole line to fit, so other output and lines with extra text are
    // dropped.
    if (std::regex_match(text, line)) lines.push_back(text);
    // A last line without a newline still counts; moving to the end of the text then stops the
    // loop.
    at = end == std::string::npos ? out.size() : end + 1;
  }
  return lines;
}

TEST(AutoplayProgramTest, PrintsOneLinePerLevelTheSameForTheSameSeed) {
  // Two separate data folders, so the second run does not start from what the first one saved.
  TempFolder first, second;
  int status = -1;
  const std::string args = "--headless --autoplay --levels 2 --seed 5 --data-dir ";
  const std::vector<std::string> lines = LevelLines(RunGame(args + first.path().string(), status));
  EXPECT_EQ(status, 0);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].rfind("level 1: won, ", 0), 0u) << lines[0];
  // Level 2 may be won or lost with this seed, so only the beginning of its line is fixed.
  EXPECT_EQ(lines[1].rfind("level 2: ", 0), 0u) << lines[1];
  EXPECT_EQ(LevelLines(RunGame(args + second.path().string(), status)), lines) << "deterministic for a seed";
}

TEST(AutoplayProgramTest, NumbersOutOfRangeAreAUsageError) {
  TempFolder folder;
  // The values sit just past the limits: 2147483648 is one more than the largest 32-bit int, and
  // 4294967296 is 2^32, which would become 0 if cut to 32 bits. The others are zero levels,
  // negative numbers and one far too large.
  for (const char* bad : {"--levels 0", "--frames 4294967296", "--frames 2147483648", "--levels 99999999999",
                          "--seed 4294967296", "--seed -1", "--frames -1"}) {
    int status = -1;
    RunGame(std::string("--headless --autoplay ") + bad + " --data-dir " + folder.path().string(), status);
    // The exit code has a meaning only if the program ended by itself, so that is checked first; a
    // crash fails here.
    EXPECT_TRUE(WIFEXITED(status)) << bad;
    EXPECT_EQ(WEXITSTATUS(status), 2) << bad;
  }
}

}  // namespace
