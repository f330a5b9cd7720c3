/*
 * Turns clock readings into a report about once a second and a summary of the run. BeginFrame,
 * BeginRender and EndFrame must be called in that order in each frame, as EndFrame measures from
 * both starts to now. The window sums restart after each report, while the list of frame times
 * grows until the end.
 */
#include "platform/window/FrameTimer.h"

#include <algorithm>
#include <cstdio>
#include <numeric>

#include "platform/render/Renderer.h"

namespace {

float MillisecondsSince(FrameTimer::Clock::time_point start, FrameTimer::Clock::time_point end) {
  return std::chrono::duration<float, std::milli>(end - start).count();
}

}  // namespace

std::string FrameTimer::EndFrame(const RenderStats& stats) {
  const Clock::time_point now = Clock::now();
  // The window opens at the start of its first frame, so that frame's own time counts.
  if (windowFrames_ == 0) windowStart_ = frameStart_;
  const float frame = MillisecondsSince(frameStart_, now);
  all_.push_back(frame);
  windowFrameSum_ += frame;
  windowRenderSum_ += MillisecondsSince(renderStart_, now);
  windowMax_ = std::max(windowMax_, frame);
  ++windowFrames_;
  // The window closes at the first frame end at or past 1000 ms: 60 frames in 1200 ms report 50.0
  // fps.
  if (MillisecondsSince(windowStart_, now) < 1000.0f) return "";
  char line[200];
  std::snprintf(line, sizeof line,
                "fps %.1f: frame %.2f ms average, %.2f ms longest; render %.2f ms average; %d draws, %d meshes, "
                "%d particles, %d interface triangles",
                float(windowFrames_) * 1000.0f / MillisecondsSince(windowStart_, now),
                windowFrameSum_ / float(windowFrames_), windowMax_, windowRenderSum_ / float(windowFrames_),
                stats.drawCalls, stats.meshInstances, stats.particles, stats.uiTriangles);
  windowFrames_ = 0;
  windowFrameSum_ = windowRenderSum_ = windowMax_ = 0;
  return line;
}

std::string FrameTimer::Summary() const {
  if (all_.empty()) return "fps: no frames";
  std::vector<float> sorted = all_;
  std::sort(sorted.begin(), sorted.end());
  const float average = std::accumulate(sorted.begin(), sorted.end(), 0.0f) / float(sorted.size());
  // With 200 frames the index is 190; with one frame it is 0.
  const float p95 = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
  char line[160];
  std::snprintf(line, sizeof line, "fps summary: %zu frames, %.2f ms average, %.2f ms 95th percentile, %.2f ms longest",
                sorted.size(), average, p95, sorted.back());
  return line;
}
