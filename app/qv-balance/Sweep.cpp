/*
 * Plays a batch of games as child processes and turns what each one prints into a result. RunSweep
 * is a single-threaded loop: it tops up the active workers through Start, waits in poll for
 * output, lets Drain collect it, and at the end of a worker's output has Finish reap the child and
 * parse the text. An active Worker holds a pipe end, a child process and a data folder, and Finish
 * releases all three.
 */
#include "app/qv-balance/Sweep.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

extern char** environ;

namespace {

struct Worker {
  // Position in both runs and results, so a game that ends early still lands in its own slot.
  std::size_t index = 0;
  pid_t pid = -1;
  int fd = -1;
  std::string output;
  std::filesystem::path dataDir;
};

std::filesystem::path MakeDataDir(const std::filesystem::path& scratch) {
  std::string pattern = (scratch / "run-XXXXXX").string();
  // mkdtemp overwrites the six X's in place, so pattern then names the folder that was made. An
  // empty path tells Start that it failed.
  if (::mkdtemp(pattern.data()) == nullptr) return {};
  return pattern;
}

// Starts one game with its standard output on a pipe (its console on /dev/null).
bool Start(Worker& worker, const BalanceRun& run, const SweepSetup& setup, std::string& error) {
  worker.dataDir = MakeDataDir(setup.scratch);
  if (worker.dataDir.empty()) return error = "cannot make a data folder in " + setup.scratch.string(), false;
  int pipeFds[2];
  // Close-on-exec keeps games started later from inheriting these ends; a stray copy of the write
  // end would hold back this pipe's end of file. The dup2 copy on standard output does not carry
  // the flag.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) return error = std::string("pipe: ") + std::strerror(errno), false;
  std::vector<std::string> args = BastionArguments(run, setup, worker.dataDir);
  args.insert(args.begin(), setup.bastion.string());
  std::vector<char*> argv;
  // argv points into the strings of args, so args must stay unchanged until the spawn has
  // returned.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const int failed = posix_spawn(&worker.pid, argv[0], &actions, nullptr, argv.data(), environ);
  // The child has its own copy by now. The parent's write end must be closed as well, or read
  // would never report the end of the output.
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  // posix_spawn returns its error number instead of setting errno.
  if (failed != 0) {
    ::close(pipeFds[0]);
    return error = "cannot start " + setup.bastion.string() + ": " + std::strerror(failed), false;
  }
  worker.fd = pipeFds[0];
  return true;
}

// Reads what is there; true at the end of the output.
bool Drain(Worker& worker) {
  char chunk[4096];
  const ssize_t n = ::read(worker.fd, chunk, sizeof chunk);
  if (n > 0) {
    worker.output.append(chunk, std::size_t(n));
    return false;
  }
  // Zero means that no write end is open any more. A read error also ends the output, except
  // EINTR, which gets another try after the next poll.
  return n == 0 || errno != EINTR;
}

void Finish(Worker& worker, BalanceResult& result) {
  ::close(worker.fd);
  int status = 0;
  // The output can end before the process does, so this blocks until the child has exited.
  while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
  }
  std::error_code ignored;
  std::filesystem::remove_all(worker.dataDir, ignored);
  const bool exitedWell = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (exitedWell && ParseRow(worker.output, result)) return;
  result.result = "error";
  result.detail = exitedWell          ? "the game printed no result row"
                  : WIFEXITED(status) ? "the game ended with exit status " + std::to_string(WEXITSTATUS(status))
                                      : "the game was ended by signal " + std::to_string(WTERMSIG(status));
}

}  // namespace

std::vector<std::string> BastionArguments(const BalanceRun& run, const SweepSetup& setup,
                                          const std::filesystem::path& dataDir) {
  std::vector<std::string> args = {"--headless", "--autoplay", "--levels", "1", "--start-level",
                                   std::to_string(run.level), "--path", run.strategy, "--seed",
                                   std::to_string(run.seed), "--data-dir", dataDir.string()};
  if (!setup.assets.empty()) {
    args.push_back("--assets");
    args.push_back(setup.assets.string());
  }
  return args;
}

// The first "row " line with all eight fields decides. "row 3,won,41.5,12,80,2,1,7" gives won,
// 41.5 seconds, 12 kills and 80 gold; the level is read only to match the field. The width 7
// leaves room for the terminator in outcome.
bool ParseRow(const std::string& output, BalanceResult& result) {
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("row ", 0) != 0) continue;
    int level = 0;
    char outcome[8] = {};
    if (std::sscanf(line.c_str(), "row %d,%7[a-z],%f,%d,%d,%d,%d,%f", &level, outcome, &result.seconds, &result.kills,
                    &result.gold, &result.gateAdded, &result.gateRemoved, &result.hp) != 8)
      continue;
    result.result = outcome;
    return result.result == "won" || result.result == "lost";
  }
  return false;
}

std::vector<BalanceResult> RunSweep(const std::vector<BalanceRun>& runs, const SweepSetup& setup,
                                    const std::function<void(int done, int total)>& onDone) {
  std::vector<BalanceResult> results(runs.size());
  std::vector<Worker> active;
  std::size_t next = 0;
  int done = 0;
  while (next < runs.size() || !active.empty()) {
    while (next < runs.size() && int(active.size()) < setup.jobs) {
      results[next].run = runs[next];
      Worker worker;
      worker.index = next++;
      std::string error;
      if (Start(worker, runs[worker.index], setup, error)) {
        active.push_back(std::move(worker));
      } else {
        // The result is already "error" by default, so only the reason is added. The run still
        // counts as done, so the progress can reach the total.
        results[worker.index].detail = error;
        onDone(++done, int(runs.size()));
      }
    }
    // With no descriptors and no time-out, poll would wait forever.
    if (active.empty()) continue;
    std::vector<pollfd> fds;
    for (const Worker& worker : active) fds.push_back({worker.fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), -1) < 0 && errno != EINTR) break;
    // Going backwards, an erase shifts only entries already handled, so fds[i] and active[i] stay
    // the same worker.
    for (std::size_t i = active.size(); i-- > 0;) {
      if (fds[i].revents == 0 || !Drain(active[i])) continue;
      Finish(active[i], results[active[i].index]);
      active.erase(active.begin() + std::ptrdiff_t(i));
      onDone(++done, int(runs.size()));
    }
  }
  return results;
}
