/*
 * Runs qv-server as a child process whose standard input and output are pipes held by the test.
 * The constructor spawns it and blocks until the first output line gives the port; if that fails,
 * it stops the child and throws. Stop closes the pipes, which asks the server to exit, then reaps
 * it. mPid and the two descriptors are -1 once released, so Stop can be called again at no cost.
 */
#include "tests/framework/net/QvServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/framework/net/NetTestSupport.h"

extern char** environ;

namespace NetTest {
namespace {

constexpr std::string_view kReady = "listening on ";

void MakePipe(int fds[2]) {
  // O_CLOEXEC keeps the test's ends out of the child; the dup2 copies made for it do not carry the
  // flag. A child that inherited the write end of its own standard input would not see it close.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

}  // namespace

std::string QvServerProcess::Path() { return BASTION_BINARY_DIR "/app/qv-server/qv-server"; }

QvServerProcess::QvServerProcess(const std::string& host, std::vector<std::string> options) {
  static std::atomic<int> serial{0};
  mStderrPath = (std::filesystem::temp_directory_path() /
                 ("qv-server-" + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".err")).string();
  int in[2];
  int out[2];
  MakePipe(in);
  MakePipe(out);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, mStderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const std::string path = Path();
  // Port 0 lets the system choose a free port, which is read back from the first output line.
  std::vector<std::string> args = {path, "--host", host, "--port", "0", "--exit-with-stdin"};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change between here and the spawn.
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int error = posix_spawn(&mPid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  // With the test's copy of the write end closed, a server that dies early gives end of file in
  // ReadFirstLine.
  close(out[1]);
  mStdin = in[1];
  mStdout = out[0];
  if (error != 0) {
    mPid = -1;
    // The destructor does not run when a constructor throws, so the pipes have to be closed here.
    Stop();
    throw std::runtime_error("can't start " + path);
  }
  const std::string line = ReadFirstLine();
  if (line.rfind(kReady, 0) != 0) {
    Stop();
    throw std::runtime_error("qv-server said: " + line);
  }
  mPort = std::stoi(line.substr(kReady.size()));
}

QvServerProcess::~QvServerProcess() {
  Stop();
  std::filesystem::remove(mStderrPath);
}

std::string QvServerProcess::StandardError() const {
  std::ifstream in(mStderrPath);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool QvServerProcess::Running() {
  if (mPid <= 0) return false;
  int status = 0;
  // WNOHANG gives 0 while the child runs. Once it has ended, this call reaps it, so the pid is
  // forgotten at once: the system may give it to another process.
  if (waitpid(mPid, &status, WNOHANG) != mPid) return true;
  mPid = -1;
  return false;
}

void QvServerProcess::Stop() {
  if (mStdin >= 0) close(mStdin);
  if (mStdout >= 0) close(mStdout);
  mStdin = mStdout = -1;
  if (mPid <= 0) return;
  int status = 0;
  const bool ended = WaitUntil([&] { return waitpid(mPid, &status, WNOHANG) == mPid; });
  if (!ended) {
    kill(mPid, SIGKILL);
    // SIGKILL can't be ignored, so this blocking wait ends and leaves no zombie.
    waitpid(mPid, &status, 0);
  }
  mPid = -1;
}

std::string QvServerProcess::ReadFirstLine() {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{mStdout, POLLIN, 0};
    // Waiting in slices of 100 ms lets the loop look at the deadline even when the server prints
    // nothing.
    if (poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    if (read(mStdout, &c, 1) != 1) break;
    if (c == '\n') return line;
    line += c;
  }
  return line;
}

}  // namespace NetTest
