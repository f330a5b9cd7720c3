#pragma once
// XvfbServer: a private X server (Xvfb) for tests that open windows. It takes a
// free display number of its own (-displayfd), so tests running side by side
// never share one, and stops when destroyed.

#include <string>

#include <sys/types.h>

class XvfbServer {
 public:
  XvfbServer();
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  [[nodiscard]] bool running() const { return pid_ > 0 && !display_.empty(); }
  // ":N" while running.
  [[nodiscard]] const std::string& display() const { return display_; }
  // Why it is not running (Xvfb missing, failed to start).
  [[nodiscard]] const std::string& problem() const { return problem_; }

  // The Xvfb program on PATH, or "".
  static std::string Find();

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string problem_;
};
