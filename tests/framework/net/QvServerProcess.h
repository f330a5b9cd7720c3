#pragma once
// Runs qv-server from the build folder for one test: started with a free
// port and --exit-with-stdin, stopped by closing its standard input.

#include <sys/types.h>

#include <string>

namespace NetTest {

class QvServerProcess {
 public:
  // Starts the server and waits (bounded) for its "listening on PORT" line;
  // throws std::runtime_error when it does not come.
  explicit QvServerProcess(const std::string& host = "127.0.0.1");
  ~QvServerProcess();
  QvServerProcess(const QvServerProcess&) = delete;
  QvServerProcess& operator=(const QvServerProcess&) = delete;

  [[nodiscard]] int port() const { return mPort; }
  static std::string Path();

 private:
  std::string ReadFirstLine();
  // Closes standard input and waits for the exit (bounded; then kills).
  void Stop();

  pid_t mPid = -1;
  int mStdin = -1;
  int mStdout = -1;
  int mPort = 0;
};

}  // namespace NetTest
