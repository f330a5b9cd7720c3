#pragma once
// RenderService: holds the runtime's renderer (a NullRenderer until a window
// installs another) and calls it in the Render stage, after the interface
// layout is fitted and before the window presents the frame.

#include <memory>

#include "platform/core/Runtime.h"
#include "platform/render/Renderer.h"

class RenderService final : public RuntimeService {
 public:

  explicit RenderService(Runtime& runtime);
  ~RenderService() override;
  RenderService(const RenderService&) = delete;
  RenderService& operator=(const RenderService&) = delete;

  // Replaces the renderer; nullptr goes back to a NullRenderer.
  void SetRenderer(std::unique_ptr<Renderer> renderer);
  [[nodiscard]] Renderer& renderer() const { return *renderer_; }

 private:
  Runtime& runtime_;
  std::unique_ptr<Renderer> renderer_;
  int hook_ = 0;
};
