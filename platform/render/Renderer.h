#pragma once
// Renderer: what draws a frame. The runtime never knows which one it has: a
// NullRenderer headless, the OpenGL one in a window. RenderService calls
// Render once per frame in the Render stage.

#include <cstdint>
#include <vector>

class Runtime;

struct RenderStats {
  int drawCalls = 0;
  int meshInstances = 0;
  int particles = 0;
  int uiTriangles = 0;
};

// Pixels read back from a drawn frame: RGBA, 8 bits each, rows from the top.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Draws the current state of the scene and interface.
  virtual void Render(Runtime& runtime) = 0;
  // The pixels of the last frame drawn; false when this renderer has none.
  virtual bool ReadPixels(PixelImage& out) = 0;
  [[nodiscard]] virtual RenderStats stats() const = 0;
};
