#pragma once
// CanvasCollector: turns the interface (every enabled Image and Text of the
// enabled root canvases, in draw order) into screen-space triangles for the
// renderer. Plain images and text share the font atlas, so a screen of health
// bars and labels is a handful of draws.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/render/RenderFrame.h"
#include "platform/render/TextLayout.h"

class FontAtlas;
class Graphic;
class Image;
class Runtime;
class Text;

class CanvasCollector {
 public:
  explicit CanvasCollector(FontAtlas& atlas) : atlas_(atlas) {}

  void Collect(Runtime& runtime, UiDrawList& out);

 private:
  struct Frame {
    glm::vec2 origin, right, up;  // bottom left corner and the edges, screen pixels
  };
  static Frame FrameOf(Graphic& graphic);
  void AddImage(Image& image, UiDrawList& out);
  void AddText(Text& text, UiDrawList& out);

  FontAtlas& atlas_;
  std::vector<glm::vec2> triangles_;
  std::vector<TextLayout::Quad> quads_;
};
