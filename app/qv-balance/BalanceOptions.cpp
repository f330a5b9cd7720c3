/*
 * Reads the sweep's command line into levels, strategies and seeds to combine, plus the settings
 * for running them. Parse starts from full defaults and lets each option replace its own part, so
 * a later repeat of an option wins over an earlier one. Lists of numbers go through
 * ParseNumberList, which refuses oversized ones, and strategy names are checked against
 * PathStrategy. The first error ends parsing with nullopt.
 */
#include "app/qv-balance/BalanceOptions.h"

#include <algorithm>
#include <limits>
#include <sstream>

#include "game/app/PathStrategy.h"
#include "platform/base/ParseNumber.h"

namespace {

// A list's size cap, so a typo like 1-1000000 is refused rather than run.
constexpr int kMaxListSize = 10000;

// Accepts the whole int range; lower limits such as 1 are left to the callers.
bool ParseInt(std::string_view text, int& out) {
  return ParseNumber(text, out, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

std::string StrategyNames() {
  std::string names;
  for (const std::string_view name : PathStrategy::Names()) {
    if (!names.empty()) names += ',';
    names += name;
  }
  return names;
}

// "2" is the first two strategies; otherwise a comma-separated list of names.
bool ParseStrategies(const std::string& text, std::vector<std::string>& out, std::string& error) {
  const auto& names = PathStrategy::Names();
  int count = 0;
  // A number is tried first, so text that parses as one is a count and is never looked up as a
  // name.
  if (ParseInt(text, count)) {
    if (count < 1 || count > int(names.size())) {
      error = "--strategies needs a count from 1 to " + std::to_string(names.size()) + " or names";
      return false;
    }
    out.assign(names.begin(), names.begin() + count);
    return true;
  }
  std::istringstream in(text);
  for (std::string name; std::getline(in, name, ',');) {
    if (!PathStrategy::Parse(name)) {
      error = "no path strategy \"" + name + "\" (there are " + StrategyNames() + ")";
      return false;
    }
    // Names are appended while the count form above replaces the list, so the caller has to pass
    // an empty vector.
    out.push_back(name);
  }
  return !out.empty();
}

}  // namespace

// Works part by part: in "1-3,7" the first part has a dash and adds 1, 2 and 3, and the second is
// a range from 7 to 7. Order and duplicates are kept, so "2,2" gives 2 twice.
std::optional<std::vector<int>> ParseNumberList(const std::string& text, int min) {
  std::vector<int> numbers;
  std::istringstream in(text);
  for (std::string part; std::getline(in, part, ',');) {
    const std::size_t dash = part.find('-');
    int first = 0, last = 0;
    if (dash == std::string::npos) {
      if (!ParseInt(part, first)) return std::nullopt;
      last = first;
    } else if (!ParseInt(part.substr(0, dash), first) || !ParseInt(part.substr(dash + 1), last)) {
      return std::nullopt;
    }
    // Checked before the numbers are added, so a huge range costs no memory: 1-10000 differs by
    // 9999 and passes, 1-10001 is refused. With a min of 0 or more, as the callers here use, the
    // subtraction cannot overflow.
    if (first < min || last < first || last - first >= kMaxListSize) return std::nullopt;
    for (int n = first; n <= last; ++n) numbers.push_back(n);
    // The cap also holds for the sum of several parts, each of which may be small enough alone.
    if (numbers.size() > std::size_t(kMaxListSize)) return std::nullopt;
  }
  if (numbers.empty()) return std::nullopt;
  return numbers;
}

const char* BalanceOptions::Usage() {
  return "usage: qv-balance --out DIR [--levels 1-20] [--strategies N|NAME,...] [--seeds N] [-j N]\n"
         "                  [--bastion PATH] [--assets DIR] [--quick SECONDS]\n"
         "Plays every level x path strategy x seed as its own headless game and writes\n"
         "DIR/results.csv, DIR/summary.txt and (with gnuplot) DIR/balance.png.\n";
}

std::optional<BalanceOptions> BalanceOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  BalanceOptions options;
  // Dereferenced without a check because the text is fixed and valid.
  options.levels = *ParseNumberList("1-20", 1);
  options.strategies.assign(PathStrategy::Names().begin(), PathStrategy::Names().end());
  options.seeds = {1, 2, 3};
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Every option takes a value, so a last argument with nothing after it is wrong whatever it
    // is. The rfind at position 0 tests for a leading dash, only to choose the message.
    if (i + 1 >= args.size()) {
      error = arg.rfind("-", 0) == 0 ? arg + " needs a value" : "unknown argument \"" + arg + "\"";
      return std::nullopt;
    }
    const std::string& value = args[++i];
    int n = 0;
    if (arg == "--levels") {
      auto levels = ParseNumberList(value, 1);
      // The comma operator sets error first and then returns nullopt; the same form is used below.
      if (!levels) return error = "--levels needs levels like 1-3,7, not \"" + value + "\"", std::nullopt;
      options.levels = *levels;
    } else if (arg == "--seeds") {
      // A count N means seeds 1 to N.
      auto seeds = ParseInt(value, n) ? (n >= 1 ? ParseNumberList("1-" + value, 1) : std::nullopt)
                                      : ParseNumberList(value, 0);
      // With a count, "3" becomes "1-3" and gives seeds 1, 2 and 3. A single seed 5 therefore has
      // to be written as 5-5.
      if (!seeds) return error = "--seeds needs a count or seeds like 1,5-7, not \"" + value + "\"", std::nullopt;
      // The conversion to unsigned keeps the values, as neither form lets a negative seed through.
      options.seeds.assign(seeds->begin(), seeds->end());
    } else if (arg == "--strategies") {
      // Drops the default of all strategies, which the named ones would otherwise be added to.
      options.strategies.clear();
      if (!ParseStrategies(value, options.strategies, error)) return std::nullopt;
    } else if (arg == "-j" || arg == "--jobs") {
      if (!ParseInt(value, n) || n < 1) return error = arg + " needs a whole number of at least 1", std::nullopt;
      options.jobs = n;
    } else if (arg == "--quick") {
      if (!ParseInt(value, n) || n < 1) return error = "--quick needs whole seconds, at least 1", std::nullopt;
      options.quick = float(n);
    } else if (arg == "--out") {
      options.out = value;
    } else if (arg == "--bastion") {
      options.bastion = value;
    } else if (arg == "--assets") {
      options.assets = value;
    } else {
      error = "unknown argument \"" + arg + "\"";
      return std::nullopt;
    }
  }
  // The output folder is the one setting with no default that must be given.
  if (options.out.empty()) return error = "--out DIR is needed", std::nullopt;
  return options;
}
