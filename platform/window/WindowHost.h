#pragma once
// WindowHost: runs a runtime's frames in a window. It opens the window and the
// OpenGL renderer, installs the renderer in the RenderService, and hooks into
// the frame: SDL events are pumped at the start of the Input stage (before
// the injected input is applied); after the renderer has drawn, the Render
// stage writes the screenshot when it is due, presents the frame and reports
// frame times. The game's frame is otherwise the same as headless.
//
// Destroying the host puts the NullRenderer back and closes the window.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/window/FrameTimer.h"
#include "platform/window/Window.h"
#include "platform/window/WindowEvents.h"

class Runtime;

struct WindowHostOptions {
  WindowOptions window;
  bool printFps = false;
  // Written after the renderer has drawn frame screenshotFrame (1 = the first
  // frame drawn), then the runtime is asked to quit; empty for none.
  std::filesystem::path screenshot;
  int screenshotFrame = 1;
  // Steps follow the wall clock (a game played live); otherwise every step is
  // the runtime's fixed step, so screenshots and autoplay are repeatable.
  bool liveClock = true;
};

class WindowHost {
 public:
  // Longest real step handed to the runtime, so a stalled window does not jump.
  static constexpr float kMaxStep = 0.1f;

  static std::unique_ptr<WindowHost> Open(Runtime& runtime, const WindowHostOptions& options, std::string& error);
  ~WindowHost();
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // The step of the next frame: with liveClock the real seconds since the
  // previous call (the fixed step the first time), at most kMaxStep.
  float NextStep();
  // After the run: false when a screenshot was asked for and not written (the
  // host reports that on the console when it closes).
  [[nodiscard]] bool ScreenshotDone() const;
  [[nodiscard]] int framesPresented() const { return framesPresented_; }
  [[nodiscard]] Window& window() const { return *window_; }

 private:
  WindowHost(Runtime& runtime, WindowHostOptions options);
  void PumpEvents();
  void Present();
  void WriteScreenshot();
  void ApplySize();

  Runtime& runtime_;
  WindowHostOptions options_;
  std::unique_ptr<Window> window_;
  WindowEvents events_;
  FrameTimer timer_;
  FrameTimer::Clock::time_point lastStep_{};
  bool stepped_ = false;
  int framesPresented_ = 0;
  bool screenshotWritten_ = false;
  bool screenshotFailed_ = false;
  int hooks_[4] = {0, 0, 0, 0};
};
