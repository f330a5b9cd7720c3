#include "app/bastion/CommandLine.h"

#include <charconv>
#include <limits>

namespace {

bool ParseNumber(const std::string& text, long long min, long long max, long long& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= min && out <= max;
}

constexpr long long kIntMax = std::numeric_limits<int>::max();
constexpr long long kSeedMax = std::numeric_limits<unsigned>::max();

}  // namespace

const char* CommandLine::Usage() {
  return "usage: bastion [--headless] [--autoplay] [--levels N] [--seed S] [--frames N]\n"
         "               [--scene NAME] [--assets DIR] [--data-dir DIR] [--screenshot FILE.png] [--fps]\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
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
      if (!ParseNumber(text, min, max, out)) {
        error = arg + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                ", not \"" + text + "\"";
        return false;
      }
      return true;
    };
    std::string text;
    long long n = 0;
    if (arg == "--headless") line.headless = true;
    else if (arg == "--autoplay") line.autoplay = true;
    else if (arg == "--fps") line.fps = true;
    else if (arg == "--frames") { if (!number(0, kIntMax, n)) return std::nullopt; line.frames = int(n); }
    else if (arg == "--levels") { if (!number(1, kIntMax, n)) return std::nullopt; line.levels = int(n); }
    else if (arg == "--seed") { if (!number(0, kSeedMax, n)) return std::nullopt; line.seed = unsigned(n); }
    else if (arg == "--scene") { if (!value(line.scene)) return std::nullopt; }
    else if (arg == "--assets") { if (!value(text)) return std::nullopt; line.assets = text; }
    else if (arg == "--data-dir") { if (!value(text)) return std::nullopt; line.dataDir = text; }
    else if (arg == "--screenshot") { if (!value(text)) return std::nullopt; line.screenshot = text; }
    else {
      error = "unknown argument \"" + arg + "\"";
      return std::nullopt;
    }
  }
  return line;
}
