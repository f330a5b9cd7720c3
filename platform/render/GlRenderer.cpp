/*
 * Create checks the context, builds the drawing stages and sets the fixed GL state; Render then
 * produces a whole frame. Render gathers the scene and the interface into frame_, clears the
 * window, draws the camera passes in order, each after its own clear, and lays the interface over
 * them. frame_ keeps its contents afterwards: the statistics are counted from it and ReadPixels
 * takes its size from it.
 */
#include "platform/render/GlRenderer.h"

#include <epoxy/gl.h>

#include "platform/camera/Screen.h"
#include "platform/console/Console.h"
#include "platform/storage/Prefs.h"

namespace {

// What a Skybox camera shows: no sky is modelled, so a clear daylight blue.
constexpr float kSky[] = {0.55f, 0.72f, 0.88f};

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
  // epoxy reports ten times the major version plus the minor, so 3.3 is 33. The two limits match
  // the shader headers GlProgram writes.
  if (epoxy_gl_version() < (epoxy_is_desktop_gl() ? 33 : 30)) {
    error = "the OpenGL context is version " + std::to_string(epoxy_gl_version()) + ", older than 3.3";
    return nullptr;
  }
  std::unique_ptr<GlRenderer> renderer(new GlRenderer());
  if (!renderer->meshes_.Init(error) || !renderer->ui_.Init(error)) return nullptr;
  renderer->LoadFont();
  renderer->meshes_.SetShadows(Prefs::GetInt(kShadowsSetting, 1) != 0);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);  // the world is left-handed: outward faces wind clockwise on screen
  glCullFace(GL_BACK);
  return renderer;
}

void GlRenderer::LoadFont() {
  const std::string path = Prefs::GetString(kFontPathSetting, FontAtlas::kDefaultFontPath);
  std::string error;
  if (atlas_.Load(path, error)) return;
  Console::Error("renderer: " + error + "; text uses the default font");
  // The default is tried only if the setting named another file. A failed second load overwrites
  // error, so the last message then concerns the default font.
  if (path != FontAtlas::kDefaultFontPath && atlas_.Load(FontAtlas::kDefaultFontPath, error)) return;
  Console::Error("renderer: " + error + "; no text will be drawn");
}

void GlRenderer::Render(Runtime& runtime) {
  frame_.width = Screen::width();
  frame_.height = Screen::height();
  scene_.Collect(runtime, frame_);
  canvases_.Collect(runtime, frame_.ui);

  glViewport(0, 0, frame_.width, frame_.height);
  // Clearing depth has an effect only while depth writing is on.
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  stats_ = {};
  for (int i = 0; i < frame_.passCount; ++i) {
    const CameraPass& pass = frame_.passes[std::size_t(i)];
    ClearFor(pass, i == 0);
    stats_.drawCalls += meshes_.Draw(pass, frame_.light);
  }
  stats_.drawCalls += ui_.Draw(frame_.ui, atlas_, frame_.width, frame_.height);
  CountStats();
}

void GlRenderer::ClearFor(const CameraPass& pass, bool first) {
  switch (pass.clearFlags) {
    case CameraClearFlags::Skybox:
      glClearColor(kSky[0], kSky[1], kSky[2], 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::SolidColor:
      glClearColor(pass.background.r, pass.background.g, pass.background.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    // Keeps the earlier passes' colour but forgets their depth, so this pass draws over them
    // whatever the distance.
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing:
      if (first) glClear(GL_DEPTH_BUFFER_BIT);
      break;
  }
}

void GlRenderer::CountStats() {
  for (int i = 0; i < frame_.passCount; ++i) {
    const CameraPass& pass = frame_.passes[std::size_t(i)];
    // Counted per pass, so an object collected for two cameras counts twice.
    stats_.meshInstances += int(pass.instanceCount());
    stats_.particles += int(pass.particles.size());
  }
  stats_.uiTriangles = int(frame_.ui.vertices.size() / 3);
}

bool GlRenderer::ReadPixels(PixelImage& out) {
  if (frame_.width <= 0 || frame_.height <= 0) return false;
  out.width = frame_.width;
  out.height = frame_.height;
  const std::size_t row = std::size_t(out.width) * 4;
  // GL returns the bottom row first while the image starts at the top: with a height of 3, output
  // row 0 is copied from row 2.
  std::vector<std::uint8_t> bottomUp(row * std::size_t(out.height));
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, out.width, out.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  out.rgba.resize(bottomUp.size());
  for (int y = 0; y < out.height; ++y)
    std::copy_n(bottomUp.begin() + std::ptrdiff_t(row) * (out.height - 1 - y), row,
                out.rgba.begin() + std::ptrdiff_t(row) * y);
  // An error flag still pending from an earlier GL call also makes this false.
  return glGetError() == GL_NO_ERROR;
}
