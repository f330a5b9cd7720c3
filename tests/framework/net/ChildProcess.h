#pragma once
// Runs a program of the build to its end for a test: standard output
// captured, bounded in time (killed when the time is up).

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace NetTest {

struct ChildResult {
  int exitCode = -1;  // -1 when killed or not started
  std::string output;

  // The "name value" lines of the output.
  [[nodiscard]] std::map<std::string, std::string> Values() const;
};

ChildResult RunChild(const std::vector<std::string>& args, std::chrono::milliseconds timeout);

}  // namespace NetTest
