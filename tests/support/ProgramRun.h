#pragma once
// Runs one of the built programs with a shell command line and collects what
// it prints: the lines that begin with a given word, and its exit status.

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

struct ProgramRun {
  std::string output;
  int status = -1;  // exit code, or -1 when it did not exit normally

  // `program` is relative to the build folder, e.g. "app/bastion/bastion". Its
  // console (stderr) is collected in output too, withConsole, or dropped.
  static ProgramRun Start(const std::string& program, const std::string& arguments, bool withConsole = false) {
    return Run(program, arguments, withConsole ? "2>&1" : "2>/dev/null");
  }
  // As Start, with the console written to a file of its own.
  static ProgramRun StartWithConsoleIn(const std::string& program, const std::string& arguments,
                          const std::filesystem::path& consoleFile) {
    return Run(program, arguments, "2>'" + consoleFile.string() + "'");
  }

  [[nodiscard]] std::vector<std::string> Lines(const std::string& firstWord) const {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
      if (line.rfind(firstWord + " ", 0) == 0) lines.push_back(line);
    return lines;
  }

 private:
  static ProgramRun Run(const std::string& program, const std::string& arguments, const std::string& redirect) {
    const std::string command = std::string(BASTION_BINARY_DIR) + "/" + program + " " + arguments + " " + redirect;
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    std::array<char, 512> chunk{};
    while (std::fgets(chunk.data(), int(chunk.size()), pipe) != nullptr) run.output += chunk.data();
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
  }
};
