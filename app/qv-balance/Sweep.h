#pragma once
// Sweep: plays every run of a balance sweep as its own headless game - the
// bastion executable with --autoplay, one level, one path strategy, one seed,
// a fresh data folder - at most `jobs` at a time, and reads back the row each
// game prints. A game that fails, or prints no row, gives an "error" result
// with its exit status; the sweep goes on.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

struct BalanceRun {
  int level = 0;
  std::string strategy;
  unsigned seed = 0;
};

struct BalanceResult {
  BalanceRun run;
  std::string result = "error";  // "won", "lost" or "error"
  float seconds = 0;
  int kills = 0;
  int gold = 0;
  int gateAdded = 0;
  int gateRemoved = 0;
  float hp = 0;
  std::string detail;  // for an error, what went wrong
};

struct SweepSetup {
  std::filesystem::path bastion;
  std::filesystem::path assets;  // empty: the game's own
  std::filesystem::path scratch; // parent of each run's data folder
  int jobs = 1;
};

// The bastion arguments of one run (without the program).
std::vector<std::string> BastionArguments(const BalanceRun& run, const SweepSetup& setup,
                                          const std::filesystem::path& dataDir);
// Reads "row L,won,secs,kills,gold,added,killed,hp" out of a game's output.
bool ParseRow(const std::string& output, BalanceResult& result);

// Results in the order of `runs`; onDone is called as each run finishes.
std::vector<BalanceResult> RunSweep(const std::vector<BalanceRun>& runs, const SweepSetup& setup,
                                    const std::function<void(int done, int total)>& onDone);
