// qv-balance: plays chosen levels with a set of path strategies and seeds,
// each run a headless game of its own in parallel worker processes, and
// reports the difficulty curve (see Report.h for what it writes).

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/qv-balance/BalanceOptions.h"
#include "app/qv-balance/ProgressBar.h"
#include "app/qv-balance/Report.h"
#include "app/qv-balance/Sweep.h"

namespace fs = std::filesystem;

namespace {

// The game is built next to qv-balance (build/<preset>/app/bastion/bastion)
// or installed beside it.
fs::path FindBastion() {
  std::error_code ec;
  // The link names the running executable, so the search does not depend on the current folder.
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "bastion";
  // For build/x/app/qv-balance/qv-balance the first candidate is build/x/app/bastion/bastion.
  for (const fs::path& candidate : {self.parent_path().parent_path() / "bastion" / "bastion",
                                    self.parent_path() / "bastion"})
    if (fs::is_regular_file(candidate, ec)) return candidate;
  return "bastion";
}

// Levels vary slowest and seeds fastest: 2 levels, 3 strategies and 5 seeds make 30 runs, the
// first five sharing level and strategy. RunSweep keeps this order in its results.
std::vector<BalanceRun> Runs(const BalanceOptions& options) {
  std::vector<BalanceRun> runs;
  for (const int level : options.levels)
    for (const std::string& strategy : options.strategies)
      for (const unsigned seed : options.seeds) runs.push_back({level, strategy, seed});
  return runs;
}

// Returns the exit status. A scratch folder that cannot be made or a CSV that cannot be written
// ends it with 1; a failed plot is only reported.
int Sweep(const BalanceOptions& options) {
  std::error_code ec;
  fs::create_directories(options.out, ec);
  SweepSetup setup;
  setup.bastion = options.bastion.empty() ? FindBastion() : options.bastion;
  setup.assets = options.assets;
  setup.scratch = options.out / "runs";
  // This also creates missing parents and sets ec afresh, so the one check below covers
  // options.out too.
  fs::create_directories(setup.scratch, ec);
  if (ec) {
    std::fprintf(stderr, "qv-balance: cannot make %s: %s\n", setup.scratch.c_str(), ec.message().c_str());
    return 1;
  }
  // hardware_concurrency may return 0 when the count is unknown. At least one job is needed, since
  // RunSweep starts a game only while fewer than jobs are active.
  setup.jobs = options.jobs > 0 ? options.jobs : int(std::max(1u, std::thread::hardware_concurrency()));

  // Progress and errors go to stderr, which leaves stdout to the summary alone.
  ProgressBar progress(stderr);
  const std::vector<BalanceResult> results =
      RunSweep(Runs(options), setup, [&progress](int done, int total) { progress.Show(done, total); });
  progress.Close();
  // Finish has already removed the folders of the games it reaped; this takes their parent and
  // whatever is left in it.
  fs::remove_all(setup.scratch, ec);

  std::string error;
  if (!WriteCsv(options.out / "results.csv", results, error)) {
    std::fprintf(stderr, "qv-balance: %s\n", error.c_str());
    return 1;
  }
  const std::vector<LevelSummary> levels = Summarise(results, options.quick);
  const std::string summary = SummaryText(levels, options.quick);
  if (FILE* file = std::fopen((options.out / "summary.txt").c_str(), "w")) {
    std::fputs(summary.c_str(), file);
    std::fclose(file);
  }
  std::fputs(summary.c_str(), stdout);
  if (!WritePlot(options.out, levels, error)) std::fprintf(stderr, "qv-balance: %s\n", error.c_str());
  int errors = 0;
  for (const BalanceResult& r : results) {
    if (r.result != "error") continue;
    ++errors;
    std::fprintf(stderr, "qv-balance: level %d, %s, seed %u: %s\n", r.run.level, r.run.strategy.c_str(), r.run.seed,
                 r.detail.c_str());
  }
  if (errors > 0) std::fprintf(stderr, "qv-balance: %d of %zu runs failed (see results.csv)\n", errors, results.size());
  // Single failures do not fail the sweep: 29 errors in 30 runs still give 0, and 30 in 30 give 1.
  return errors == int(results.size()) ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(BalanceOptions::Usage(), stdout);
    return 0;
  }
  std::string error;
  const auto options = BalanceOptions::Parse(args, error);
  if (!options) {
    std::fprintf(stderr, "qv-balance: %s\n%s", error.c_str(), BalanceOptions::Usage());
    // Status 2 marks a bad command line, apart from the 1 of a sweep that failed.
    return 2;
  }
  return Sweep(*options);
}
