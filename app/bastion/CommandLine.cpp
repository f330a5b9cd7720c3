/*
 * Turns the argument list into a filled CommandLine in one pass from left to right. Parse gives up
 * at the first bad argument, puts the reason in error and returns nullopt, so a half-read line
 * never reaches the caller. Options with a value pull it through two local helpers that move the
 * loop's index on. Conflicts between options are checked after the loop, when the whole line is
 * known.
 */
#include "app/bastion/CommandLine.h"

#include <limits>

#include "game/app/PathStrategy.h"
#include "platform/base/ParseNumber.h"

namespace {

std::string PathNames() {
  std::string names;
  for (const std::string_view name : PathStrategy::Names()) {
    if (!names.empty()) names += ", ";
    names += name;
  }
  return names;
}

// Held as long long so the number helper can compare before anything is narrowed to int or
// unsigned.
constexpr long long kIntMax = std::numeric_limits<int>::max();
constexpr long long kSeedMax = std::numeric_limits<unsigned>::max();

}  // namespace

const char* CommandLine::Usage() {
  return "usage: bastion [--version] [--headless] [--autoplay] [--levels N] [--seed S] [--frames N]\n"
         "               [--scene NAME] [--assets DIR] [--data-dir DIR] [--screenshot FILE.png] [--fps]\n"
         "               [--start-level N] [--path NAME] [--record FILE | --replay FILE] [--digest-every N]\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Steps i onto the following argument, so the loop does not read the value as an option. arg
    // still refers to the option itself, which is why messages built after the step name the
    // option and not its value.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    // Numbers out of the option's range are refused rather than wrapped.
    auto number = [&](long long min, long long max, long long& out) {
      std::string text;
      if (!value(text)) return false;
      if (!ParseNumber(text, out, min, max)) {
        error = arg + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                ", not \"" + text + "\"";
        return false;
      }
      return true;
    };
    std::string text;
    // The casts from n below lose nothing, because number has already held it to the range of the
    // target type.
    long long n = 0;
    if (arg == "--headless") line.headless = true;
    else if (arg == "--autoplay") line.autoplay = true;
    else if (arg == "--fps") line.fps = true;
    else if (arg == "--version") line.version = true;
    else if (arg == "--frames") { if (!number(0, kIntMax, n)) return std::nullopt; line.frames = int(n); }
    else if (arg == "--levels") { if (!number(1, kIntMax, n)) return std::nullopt; line.levels = int(n); }
    else if (arg == "--seed") { if (!number(0, kSeedMax, n)) return std::nullopt; line.seed = unsigned(n); }
    else if (arg == "--scene") { if (!value(line.scene)) return std::nullopt; }
    else if (arg == "--assets") { if (!value(text)) return std::nullopt; line.assets = text; }
    else if (arg == "--data-dir") { if (!value(text)) return std::nullopt; line.dataDir = text; }
    else if (arg == "--screenshot") { if (!value(text)) return std::nullopt; line.screenshot = text; }
    else if (arg == "--record") { if (!value(text)) return std::nullopt; line.record = text; }
    else if (arg == "--replay") { if (!value(text)) return std::nullopt; line.replay = text; }
    else if (arg == "--digest-every") { if (!number(1, kIntMax, n)) return std::nullopt; line.digestEvery = int(n); }
    else if (arg == "--start-level") { if (!number(1, kIntMax, n)) return std::nullopt; line.startLevel = int(n); }
    else if (arg == "--path") {
      if (!value(line.path)) return std::nullopt;
      // The field keeps the name, not the parsed strategy; parsing here only rejects a wrong name
      // early, with the list of valid ones.
      if (!PathStrategy::Parse(line.path)) {
        error = "--path needs one of " + PathNames() + ", not \"" + line.path + "\"";
        return std::nullopt;
      }
    }
    else {
      error = "unknown argument \"" + arg + "\"";
      return std::nullopt;
    }
  }
  // Tested after the loop so that the order of the options does not matter: --autoplay before
  // --replay is refused just like --autoplay after it.
  if (!line.replay.empty() && (!line.record.empty() || line.autoplay)) {
    error = "--replay plays the recorded input; it does not go with --record or --autoplay";
    return std::nullopt;
  }
  return line;
}
