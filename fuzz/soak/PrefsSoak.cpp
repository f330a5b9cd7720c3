// Kills a process that saves settings, many times, and checks the store after
// each kill. Run by scripts/soak:
//   prefs_soak FOLDER KILLS
// Each round the writer child sets 40 pairs (a_i, b_i) and a text pad_i to the
// round number, saves, and reports the round on a pipe. The parent kills it
// with SIGKILL at a random moment of a round, then opens the store and checks
// that it opens without complaint, that it holds a round at least as late as
// the last one reported saved, that every pair matches that round, and that
// nothing but the store and its journal stands in the folder.

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "platform/console/Console.h"
#include "platform/storage/Prefs.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPairs = 40;

std::string Pad(int round) { return std::string(300, static_cast<char>('a' + round % 26)); }

[[noreturn]] void WriteForever(const fs::path& folder, int report) {
  Console::SetStandardOutput(false);
  Prefs::Open(folder);
  for (int round = Prefs::GetInt("round") + 1;; ++round) {
    for (int i = 0; i < kPairs; ++i) {
      const std::string index = std::to_string(i);
      Prefs::SetInt("a_" + index, round);
      Prefs::SetString("pad_" + index, Pad(round));
      Prefs::SetInt("b_" + index, round);
    }
    Prefs::SetInt("round", round);
    Prefs::Save();
    if (::write(report, &round, sizeof round) != sizeof round) std::_Exit(1);
  }
}

struct Verdict {
  bool damaged = false;  // did not open cleanly, or a file that should not be there
  bool lost = false;     // an earlier round than one reported saved
  bool mismatched = false;
};

Verdict Check(const fs::path& folder, int lastSaved) {
  Verdict verdict;
  // SQLite's own files are the only ones allowed: the store, its write-ahead
  // log and the log's index. A moved-aside store means it was found damaged.
  static const std::set<std::string> allowed{"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm"};
  for (const auto& entry : fs::directory_iterator(folder))
    if (!allowed.contains(entry.path().filename().string())) verdict.damaged = true;
  ConsoleCapture console;
  Prefs::Open(folder);
  if (!Prefs::IsOpen() || console.Count(LogChannel::Error) > 0 || console.Count(LogChannel::Warning) > 0)
    verdict.damaged = true;
  const int round = Prefs::GetInt("round");
  verdict.lost = round < lastSaved;
  for (int i = 0; i < kPairs && round > 0; ++i) {
    const std::string index = std::to_string(i);
    if (Prefs::GetInt("a_" + index) != round || Prefs::GetInt("b_" + index) != round ||
        Prefs::GetString("pad_" + index) != Pad(round))
      verdict.mismatched = true;
  }
  Prefs::Close();
  Prefs::DeleteAll();
  return verdict;
}

// The last round the child reported before the pipe went quiet for `wait`.
bool AwaitRound(int fd, int& round, std::chrono::milliseconds wait) {
  pollfd waiting{fd, POLLIN, 0};
  if (::poll(&waiting, 1, int(wait.count())) != 1) return false;
  return ::read(fd, &round, sizeof round) == sizeof round;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: prefs_soak FOLDER KILLS\n");
    return 2;
  }
  const fs::path folder = argv[1];
  const int kills = std::atoi(argv[2]);
  fs::create_directories(folder);
  std::mt19937 random(12345);
  int killed = 0, damaged = 0, lost = 0, mismatched = 0, savesSeen = 0;
  for (int n = 0; n < kills; ++n) {
    int fds[2];
    if (::pipe(fds) != 0) return 1;
    const pid_t child = ::fork();
    if (child < 0) return 1;
    if (child == 0) {
      ::close(fds[0]);
      WriteForever(folder, fds[1]);
    }
    ::close(fds[1]);
    // Wait for one or two saves, then kill at a random moment of the next round.
    int last = 0;
    const int rounds = 1 + int(random() % 2);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i)
      if (!AwaitRound(fds[0], last, std::chrono::milliseconds(20000))) break;
    const auto perRound = (std::chrono::steady_clock::now() - start) / rounds;
    std::this_thread::sleep_for(perRound * (random() % 1000) / 1000);
    ::kill(child, SIGKILL);
    int reported = 0;
    while (AwaitRound(fds[0], reported, std::chrono::milliseconds(0))) last = reported;
    ::waitpid(child, nullptr, 0);
    ::close(fds[0]);
    ++killed;
    if (last > 0) ++savesSeen;
    const Verdict verdict = Check(folder, last);
    damaged += verdict.damaged;
    lost += verdict.lost;
    mismatched += verdict.mismatched;
  }
  std::printf("kills: %d, stores checked: %d, damaged stores: %d, lost saves: %d, mismatched pairs: %d\n", killed,
              killed, damaged, lost, mismatched);
  std::printf("kills after at least one reported save: %d\n", savesSeen);
  return damaged + lost + mismatched == 0 && killed == kills ? 0 : 1;
}
