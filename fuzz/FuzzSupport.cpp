/*
 * Holds the table of fuzz targets by name, plus the abort and console helpers the targets share.
 */
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "platform/console/Console.h"

// The local static is built on first use, so targets can register during static initialisation in
// any file order.
std::map<std::string, FuzzFunction>& FuzzTargets() {
  static std::map<std::string, FuzzFunction> targets;
  return targets;
}

bool RegisterFuzzTarget(const char* name, FuzzFunction function) {
  FuzzTargets()[name] = function;
  return true;
}

void FuzzPropertyFailed(const char* what) {
  std::fprintf(stderr, "fuzz property failed: %s\n", what);
  std::abort();
}

void QuietConsole() {
  static const bool quiet = [] {
    Console::SetStandardOutput(false);
    return true;
  }();
  (void)quiet;
}
