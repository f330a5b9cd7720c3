#pragma once
// GlRenderer: the OpenGL 3.3 core renderer (shaders within OpenGL ES 3.0).
// Each frame it gathers the scene and interface into a RenderFrame, draws
// every camera's pass in depth order, then the interface on top. It needs a
// current context (the window's) for its whole life.
//
// The interface font is the setting "render.fontPath" (DejaVu Sans by
// default); a font that does not load is reported and the default is tried.
// Shadows are the setting "render.shadows", read when the renderer is made.

#include <memory>
#include <string>

#include "platform/render/CanvasCollector.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GlMeshPass.h"
#include "platform/render/GlUiPass.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/Renderer.h"
#include "platform/render/SceneCollector.h"

class GlRenderer final : public Renderer {
 public:
  static constexpr const char* kFontPathSetting = "render.fontPath";
  // Setting (int): 0 turns the shadow map off; on by default.
  static constexpr const char* kShadowsSetting = "render.shadows";

  // A renderer on the current context, or nullptr with the reason in error.
  static std::unique_ptr<GlRenderer> Create(std::string& error);

  void Render(Runtime& runtime) override;
  bool ReadPixels(PixelImage& out) override;
  [[nodiscard]] RenderStats stats() const override { return stats_; }
  // Shadows on or off from the next frame (the setting gives the start).
  void SetShadows(bool on) { meshes_.SetShadows(on); }

 private:
  GlRenderer() : canvases_(atlas_) {}
  void LoadFont();
  void ClearFor(const CameraPass& pass, bool first);
  void CountStats();

  FontAtlas atlas_;
  SceneCollector scene_;
  CanvasCollector canvases_;
  RenderFrame frame_;
  GlMeshPass meshes_;
  GlUiPass ui_;
  RenderStats stats_;
};
