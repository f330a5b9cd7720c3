#include "tests/framework/net/QvServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "tests/framework/net/NetTestSupport.h"

extern char** environ;

namespace NetTest {
namespace {

constexpr std::string_view kReady = "listening on ";

void MakePipe(int fds[2]) {
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
}

}  // namespace

std::string QvServerProcess::Path() { return BASTION_BINARY_DIR "/app/qv-server/qv-server"; }

QvServerProcess::QvServerProcess(const std::string& host) {
  int in[2];
  int out[2];
  MakePipe(in);
  MakePipe(out);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  const std::string path = Path();
  std::vector<std::string> args = {path, "--host", host, "--port", "0", "--exit-with-stdin"};
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int error = posix_spawn(&mPid, path.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  close(out[1]);
  mStdin = in[1];
  mStdout = out[0];
  if (error != 0) {
    mPid = -1;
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

QvServerProcess::~QvServerProcess() { Stop(); }

void QvServerProcess::Stop() {
  close(mStdin);
  close(mStdout);
  if (mPid <= 0) return;
  int status = 0;
  const bool ended = WaitUntil([&] { return waitpid(mPid, &status, WNOHANG) == mPid; });
  if (!ended) {
    kill(mPid, SIGKILL);
    waitpid(mPid, &status, 0);
  }
  mPid = -1;
}

std::string QvServerProcess::ReadFirstLine() {
  std::string line;
  const auto deadline = std::chrono::steady_clock::now() + kTimeout;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{mStdout, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char c = 0;
    if (read(mStdout, &c, 1) != 1) break;
    if (c == '\n') return line;
    line += c;
  }
  return line;
}

}  // namespace NetTest
