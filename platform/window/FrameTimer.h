#pragma once
// FrameTimer: wall-clock frame times for --fps. A frame runs from the start of
// the runtime's step to the moment the window has presented it; the render
// part starts with the Render stage. Once a second it reports the frames of
// that second, and at the end a summary of the whole run.

#include <chrono>
#include <string>
#include <vector>

struct RenderStats;

class FrameTimer {
 public:
  using Clock = std::chrono::steady_clock;

  void BeginFrame() { frameStart_ = Clock::now(); }
  void BeginRender() { renderStart_ = Clock::now(); }
  // Records the frame; returns a report line once a second, else "".
  std::string EndFrame(const RenderStats& stats);
  // The whole run: frames, average, 95th percentile and longest frame.
  [[nodiscard]] std::string Summary() const;

 private:
  Clock::time_point frameStart_{}, renderStart_{}, windowStart_{};
  std::vector<float> all_;
  float windowFrameSum_ = 0, windowRenderSum_ = 0, windowMax_ = 0;
  int windowFrames_ = 0;
};
