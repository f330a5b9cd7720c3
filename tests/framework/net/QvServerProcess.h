#pragma once
// Runs qv-server from the build folder for one test: started with a free
// port and --exit-with-stdin, stopped by closing its standard input.

#include <sys/types.h>

#include <string>
#include <vector>

namespace NetTest {

class QvServerProcess {
 public:
  // Starts the server with the extra options and waits (bounded) for its
  // "listening on PORT" line; throws std::runtime_error when it does not
  // come. Its standard error goes to a file that StandardError reads.
  explicit QvServerProcess(const std::string& host = "127.0.0.1", std::vector<std::string> options = {});
  ~QvServerProcess();
  QvServerProcess(const QvServerProcess&) = delete;
  QvServerProcess& operator=(const QvServerProcess&) = delete;

  [[nodiscard]] int port() const { return mPort; }
  [[nodiscard]] pid_t pid() const { return mPid; }
  // Everything the server wrote to standard error so far.
  [[nodiscard]] std::string StandardError() const;
  // Whether the process still runs.
  [[nodiscard]] bool Running();
  // Closes standard input and waits for the exit (bounded; then kills).
  void Stop();
  static std::string Path();

 private:
  std::string ReadFirstLine();

  pid_t mPid = -1;
  int mStdin = -1;
  int mStdout = -1;
  int mPort = 0;
  std::string mStderrPath;
};

}  // namespace NetTest
