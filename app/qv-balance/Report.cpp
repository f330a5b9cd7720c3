/*
 * Condenses the results of a sweep into per-level summaries and writes them as a table, a text and
 * a plot. Summarise groups the runs by level; SummaryText and WritePlot work from its output,
 * while WriteCsv takes the raw results. The file writers report failure by returning false with a
 * reason in error. Drawing is left to a gnuplot child process that reads files written just
 * before.
 */
#include "app/qv-balance/Report.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>

namespace {

// From this level on a wrong-way path must not win quickly.
constexpr int kWrongWayFreeFrom = 4;
// The child's exit status when gnuplot could not be started, the same number shells use for a
// command not found.
constexpr int kNoGnuplot = 127;

bool WrongWay(const std::string& strategy) { return strategy == "away" || strategy == "sideways"; }

// Takes a copy because it sorts. With an even count it averages the middle two, so 2, 4, 9, 10
// gives 6.5; no values give 0.
float Median(std::vector<float> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

std::string Format(const char* format, auto... values) {
  // snprintf cuts longer text at 255 characters, so this suits short rows only.
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

std::string Join(const std::vector<std::string>& parts) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
  return text;
}

}  // namespace

std::vector<LevelSummary> Summarise(const std::vector<BalanceResult>& results, float quick) {
  // The map puts levels in ascending order whatever the order of the results. It holds pointers
  // into results, which outlives it.
  std::map<int, std::vector<const BalanceResult*>> byLevel;
  for (const BalanceResult& r : results) byLevel[r.run.level].push_back(&r);
  std::vector<LevelSummary> levels;
  for (const auto& [level, runs] : byLevel) {
    LevelSummary s;
    s.level = level;
    std::vector<float> times;
    std::map<std::string, bool> strategyQuick;  // every run of the strategy won quickly
    std::set<std::string> wrongWays;
    for (const BalanceResult* r : runs) {
      ++s.runs;
      const bool won = r->result == "won";
      const bool quickWin = won && r->seconds <= quick;
      // A failed run counts in runs, and so lowers the win rate, but its time stays out of the
      // median.
      if (r->result == "error") ++s.errors;
      else times.push_back(r->seconds);
      if (won) {
        ++s.wins;
        // Zero means no win seen yet, so the first win is taken as it is instead of being compared
        // with 0.
        s.fastestWin = s.fastestWin == 0 ? r->seconds : std::min(s.fastestWin, r->seconds);
      }
      auto [it, added] = strategyQuick.emplace(r->run.strategy, quickWin);
      // One slow or lost run spoils the strategy for good: with quick at 10, wins after 8 and 12
      // seconds leave it false.
      if (!added) it->second = it->second && quickWin;
      // A set, so a strategy that wins quickly with several seeds is listed once.
      if (quickWin && WrongWay(r->run.strategy) && level >= kWrongWayFreeFrom) wrongWays.insert(r->run.strategy);
    }
    s.medianSeconds = Median(times);
    // all_of is true for an empty map, but a level is only here because it has at least one run.
    s.everyStrategyWinsQuickly = std::all_of(strategyQuick.begin(), strategyQuick.end(),
                                             [](const auto& entry) { return entry.second; });
    s.quickWrongWays.assign(wrongWays.begin(), wrongWays.end());
    levels.push_back(s);
  }
  return levels;
}

bool WriteCsv(const std::filesystem::path& file, const std::vector<BalanceResult>& results, std::string& error) {
  std::ofstream out(file);
  // The column order has to match the format string below; gate_killed is filled from gateRemoved.
  out << "level,strategy,seed,result,seconds,kills,gold,gate_added,gate_killed,hp_left\n";
  for (const BalanceResult& r : results)
    out << Format("%d,%s,%u,%s,%.2f,%d,%d,%d,%d,%.1f\n", r.run.level, r.run.strategy.c_str(), r.run.seed,
                  r.result.c_str(), double(r.seconds), r.kills, r.gold, r.gateAdded, r.gateRemoved, double(r.hp));
  // Closed before the test so that an error in the final flush is noticed too. A file that failed
  // to open ends up in the same check.
  out.close();
  if (!out) error = "cannot write " + file.string();
  return bool(out);
}

std::string SummaryText(const std::vector<LevelSummary>& levels, float quick) {
  // The column widths match those in the row format, so change both together.
  std::string text = "level  runs  wins  win rate  median s  fastest win s  errors\n";
  std::vector<std::string> unwon, easy, wrongWay;
  for (const LevelSummary& s : levels) {
    const double rate = s.runs ? 100.0 * s.wins / s.runs : 0;
    text += Format("%5d  %4d  %4d  %7.0f%%  %8.1f  %13.1f  %6d\n", s.level, s.runs, s.wins, rate,
                   double(s.medianSeconds), double(s.fastestWin), s.errors);
    if (s.wins == 0) unwon.push_back(std::to_string(s.level));
    if (s.everyStrategyWinsQuickly) easy.push_back(std::to_string(s.level));
    for (const std::string& strategy : s.quickWrongWays) wrongWay.push_back(std::to_string(s.level) + " " + strategy);
  }
  auto finding = [](const std::vector<std::string>& items) { return items.empty() ? std::string("none") : Join(items); };
  text += "\nlevels no strategy wins: " + finding(unwon) + "\n";
  text += Format("levels every strategy wins within %.0f s: ", double(quick)) + finding(easy) + "\n";
  // The "level 3" in this text is fixed and has to follow kWrongWayFreeFrom, which is 4.
  text += Format("wrong-way paths winning within %.0f s after level 3: ", double(quick)) + finding(wrongWay) + "\n";
  return text;
}

bool WritePlot(const std::filesystem::path& folder, const std::vector<LevelSummary>& levels, std::string& error) {
  {
    // The enclosing block closes both files before the fork, so gnuplot finds them complete on
    // disk and the child inherits no unwritten buffers of theirs.
    std::ofstream data(folder / "balance.dat");
    data << "# level win_rate_percent median_seconds\n";
    for (const LevelSummary& s : levels)
      data << Format("%d %.1f %.2f\n", s.level, s.runs ? 100.0 * s.wins / s.runs : 0.0, double(s.medianSeconds));
    std::ofstream script(folder / "balance.gp");
    script << "set terminal pngcairo size 900,500 noenhanced\n"
              "set output 'balance.png'\n"
              "set title 'Win rate and median time per level'\n"
              "set xlabel 'level'\nset ylabel 'win rate (%)'\nset y2label 'median game seconds'\n"
              "set yrange [0:105]\nset y2range [0:*]\nset ytics nomirror\nset y2tics\nset grid\n"
              "set xtics 1\nset key top center\n"
              "plot 'balance.dat' using 1:2 with linespoints lw 2 title 'win rate', \\\n"
              "     'balance.dat' using 1:3 axes x1y2 with linespoints lw 2 dt 2 title 'median time'\n";
  }
  // gnuplot runs in the folder, without a shell, so no path is ever parsed as a command.
  const pid_t pid = ::fork();
  // The child leaves through _exit, which does not flush the stdio buffers copied from the parent;
  // a normal exit could print their content twice.
  if (pid == 0) {
    const int devNull = ::open("/dev/null", O_WRONLY);
    if (devNull >= 0) ::dup2(devNull, STDERR_FILENO);
    // The script uses bare file names, so the change of folder is what makes it find balance.dat
    // and put balance.png beside it.
    if (::chdir(folder.c_str()) == 0) ::execlp("gnuplot", "gnuplot", "balance.gp", static_cast<char*>(nullptr));
    ::_exit(kNoGnuplot);
  }
  int status = 0;
  if (pid < 0 || ::waitpid(pid, &status, 0) < 0) return error = "cannot start gnuplot", false;
  // Has to come before the general check, which would also match 127 and give the less exact
  // message.
  if (WIFEXITED(status) && WEXITSTATUS(status) == kNoGnuplot) {
    error = "gnuplot is not installed; balance.dat and balance.gp are written, balance.png is not";
    return false;
  }
  // A child ended by a signal has no exit status, so that case is tested first and also counts as
  // a failure.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    error = "gnuplot could not draw balance.png (see " + (folder / "balance.gp").string() + ")";
    return false;
  }
  return true;
}
