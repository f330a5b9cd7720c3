// qv-balance end to end: a small sweep writes a row for every run, and each
// row is what a single autoplay run of the game with that level, path and
// seed reports.

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/ProgramRun.h"
#include "tests/support/TestRuntime.h"

namespace {

// A file that cannot be opened gives no rows, so the caller's check of the row count fails instead
// of an index going out of range.
std::vector<std::string> CsvRows(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> rows;
  for (std::string line; std::getline(in, line);) rows.push_back(line);
  return rows;
}

// Splits at every comma and knows no quoting. An empty field at the very end is lost: "a,b," gives
// two fields, which the check for 10 would catch.
std::vector<std::string> Fields(const std::string& row) {
  std::vector<std::string> fields;
  std::istringstream in(row);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

TEST(QvBalanceTest, ASmallSweepMatchesSingleAutoplayRuns) {
  TempFolder out, data;
  const ProgramRun sweep = ProgramRun::Start(
      "app/qv-balance/qv-balance", "--levels 1-3 --strategies 2 --seeds 2 -j 2 --out " + out.path().string());
  ASSERT_EQ(sweep.status, 0) << sweep.output;
  EXPECT_NE(sweep.output.find("levels no strategy wins:"), std::string::npos) << "the summary is printed";
  EXPECT_TRUE(std::filesystem::exists(out.path() / "summary.txt"));

  const std::vector<std::string> rows = CsvRows(out.path() / "results.csv");
  // One header row plus 3 levels x 2 strategies x 2 seeds, 13 rows in all.
  ASSERT_EQ(rows.size(), 1u + 3 * 2 * 2);
  EXPECT_EQ(rows[0], "level,strategy,seed,result,seconds,kills,gold,gate_added,gate_killed,hp_left");
  // Holds the level, strategy and seed of each row. A repeated run would collapse into one entry,
  // so 12 entries from 12 rows mean no duplicates.
  std::set<std::tuple<std::string, std::string, std::string>> runs;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string> f = Fields(rows[i]);
    ASSERT_EQ(f.size(), 10u) << rows[i];
    runs.insert({f[0], f[1], f[2]});
    ASSERT_NE(f[3], "error") << rows[i];
    // Replays the row's level, strategy and seed as a run of its own. The row number gives each
    // replay its own data folder, so nothing saved by one can change the next.
    const ProgramRun single = ProgramRun::Start(
        "app/bastion/bastion", "--headless --autoplay --levels 1 --start-level " + f[0] + " --path " + f[1] +
                                   " --seed " + f[2] + " --data-dir " + data.path().string() + "/" + std::to_string(i));
    ASSERT_EQ(single.Lines("row").size(), 1u) << single.output;
    // The row repeats the CSV's fields after the run's key.
    std::string expected = f[0];
    // Starts at 3 to skip strategy and seed; the replay's row carries only the level before the
    // results, as in "row <level>,<result>,<seconds>...".
    for (std::size_t k = 3; k < f.size(); ++k) expected += "," + f[k];
    EXPECT_EQ(single.Lines("row")[0], "row " + expected);
  }
  EXPECT_EQ(runs.size(), 12u) << "every level x strategy x seed once";
  EXPECT_EQ(std::set<std::string>({"straight", "arc-left"}),
            [&] { std::set<std::string> s; for (const auto& r : runs) s.insert(std::get<1>(r)); return s; }());
}

TEST(QvBalanceTest, ABadCommandLineIsRefused) {
  TempFolder out;
  // In turn: a range that runs backwards, no output folder, an unknown strategy and zero jobs.
  // Status 2 marks a refused command line, apart from the 0 of a finished sweep.
  for (const std::string& args : {"--levels 3-1 --out " + out.path().string(), std::string("--levels 1"),
                                 "--strategies wobbly --out " + out.path().string(), "-j 0 --out " + out.path().string()})
    EXPECT_EQ(ProgramRun::Start("app/qv-balance/qv-balance", args).status, 2) << args;
}

}  // namespace
