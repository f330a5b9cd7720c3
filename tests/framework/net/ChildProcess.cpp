/*
 * Spawns a program with its standard output tied to a pipe, collects the output until end of file
 * or the deadline, and reaps the process. Values then splits the collected text into pairs.
 */
#include "tests/framework/net/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>

extern char** environ;

namespace NetTest {

// Splits on white space, so a value cannot contain blanks; a repeated name keeps its last value.
std::map<std::string, std::string> ChildResult::Values() const {
  std::map<std::string, std::string> values;
  std::istringstream lines(output);
  std::string name;
  std::string value;
  while (lines >> name >> value) values[name] = value;
  return values;
}

ChildResult RunChild(const std::vector<std::string>& args, std::chrono::milliseconds timeout) {
  ChildResult result;
  int out[2];
  // Close-on-exec keeps the original pipe ends out of the child; the copy that dup2 makes on
  // standard output stays open there.
  if (pipe2(out, O_CLOEXEC) != 0) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  // posix_spawn takes non-const char pointers, so argv points into this copy, which must outlive
  // the call.
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (auto& arg : copy) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to drop its write end, or read would not report end of file when the child
  // exits.
  close(out[1]);
  if (error != 0) {
    close(out[0]);
    return result;
  }
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  bool open = true;
  while (open && std::chrono::steady_clock::now() < deadline) {
    pollfd p{out[0], POLLIN, 0};
    // Waiting in slices of 100 ms lets the loop look at the deadline even when the child prints
    // nothing.
    if (poll(&p, 1, 100) <= 0) continue;
    char chunk[4096];
    const ssize_t got = read(out[0], chunk, sizeof chunk);
    if (got <= 0) open = false;
    else result.output.append(chunk, static_cast<std::size_t>(got));
  }
  close(out[0]);
  int status = 0;
  // Still open means the deadline passed before end of file. The kill comes before waitpid, which
  // would otherwise wait for a child that may not end.
  if (open) kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  if (!open && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  return result;
}

}  // namespace NetTest
