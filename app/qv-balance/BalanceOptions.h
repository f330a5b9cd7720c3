#pragma once
// The command line of qv-balance.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct BalanceOptions {
  std::vector<int> levels;
  std::vector<std::string> strategies;  // PathStrategy names
  std::vector<unsigned> seeds;
  int jobs = 0;                         // 0: one per core
  std::filesystem::path out;
  std::filesystem::path bastion;        // empty: the game next to qv-balance
  std::filesystem::path assets;         // empty: the game's own
  float quick = 10;                     // game seconds: a win this fast is "quick"

  // nullopt with the reason in error on a bad command line.
  static std::optional<BalanceOptions> Parse(const std::vector<std::string>& args, std::string& error);
  static const char* Usage();
};

// "1-3,7" -> 1 2 3 7; nullopt for anything else (or a number below `min`).
std::optional<std::vector<int>> ParseNumberList(const std::string& text, int min);
