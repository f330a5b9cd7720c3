#pragma once
// NullRenderer: draws nothing, for headless runs and tests. It counts the
// frames it was asked to render.

#include "platform/render/Renderer.h"

class NullRenderer final : public Renderer {
 public:
  void Render(Runtime&) override { ++frames_; }
  bool ReadPixels(PixelImage&) override { return false; }
  [[nodiscard]] RenderStats stats() const override { return {}; }
  [[nodiscard]] int frames() const { return frames_; }

 private:
  int frames_ = 0;
};
