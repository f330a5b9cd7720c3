#pragma once
// Report: what a sweep writes into its folder.
//   results.csv   one row per run: level, strategy, seed, result, game
//                 seconds, kills, gold, gates added and killed, hit points left
//   summary.txt   a table per level (runs, wins, win rate, median and fastest
//                 win) and the findings: levels no strategy wins, levels every
//                 strategy wins quickly, and wrong-way paths (away, sideways)
//                 that win quickly after level 3
//   balance.png   win rate and median time per level, when gnuplot is there
//                 (balance.dat and balance.gp, its input, stay beside it)

#include <filesystem>
#include <string>
#include <vector>

#include "app/qv-balance/Sweep.h"

struct LevelSummary {
  int level = 0;
  int runs = 0;
  int wins = 0;
  int errors = 0;
  float medianSeconds = 0;   // of every finished run
  float fastestWin = 0;      // 0 when none won
  bool everyStrategyWinsQuickly = false;
  std::vector<std::string> quickWrongWays;  // wrong-way strategies with a quick win
};

std::vector<LevelSummary> Summarise(const std::vector<BalanceResult>& results, float quick);

bool WriteCsv(const std::filesystem::path& file, const std::vector<BalanceResult>& results, std::string& error);
// The summary's text: the table, then the findings.
std::string SummaryText(const std::vector<LevelSummary>& levels, float quick);
// False when gnuplot is missing or failed (the reason in error); the data and
// script are written either way.
bool WritePlot(const std::filesystem::path& folder, const std::vector<LevelSummary>& levels, std::string& error);
