/*
 * Turns each visible graphic into triangles in a draw list that Collect empties first. Images and
 * text take separate paths, but both reduce their rectangle to an origin and two edge vectors, so
 * a rotated rectangle needs no special case. The atlas's BeginFrame has to run before the first
 * glyph is looked up: it may empty the atlas, and texture coordinates already emitted would then
 * point at other glyphs. The scratch vectors are shared by successive graphics and are cleared
 * before each use.
 */
#include "platform/render/CanvasCollector.h"

#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/ImageGeometry.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

glm::vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

void CanvasCollector::Collect(Runtime& runtime, UiDrawList& out) {
  out.Clear();
  const CanvasSystem* canvases = runtime.FindService<CanvasSystem>();
  if (!canvases) return;
  atlas_.BeginFrame();
  canvases->ForEachGraphic([&](Graphic& graphic, Canvas&, int) {
    if (graphic.color.a <= 0.0f) return;
    if (auto* image = dynamic_cast<Image*>(&graphic)) AddImage(*image, out);
    else if (auto* text = dynamic_cast<Text*>(&graphic)) AddText(*text, out);
  });
}

CanvasCollector::Frame CanvasCollector::FrameOf(Graphic& graphic) {
  // Corner 0 is the bottom left, 1 the top left and 3 the bottom right; z is dropped.
  const auto corners = graphic.rectTransform().GetWorldCorners();
  const glm::vec2 bottomLeft(corners[0].x, corners[0].y);
  return {bottomLeft, glm::vec2(corners[3].x, corners[3].y) - bottomLeft,
          glm::vec2(corners[1].x, corners[1].y) - bottomLeft};
}

void CanvasCollector::AddImage(Image& image, UiDrawList& out) {
  const Frame frame = FrameOf(image);
  triangles_.clear();
  ImageGeometry::Build(image, triangles_);
  Sprite* sprite = image.activeSprite();
  const glm::vec4 color = ToVec4(image.color);
  auto vertex = [&](glm::vec2 p) {
    // Sprite rows run from the top, so v counts downwards.
    const glm::vec2 uv = sprite ? glm::vec2(p.x, 1.0f - p.y) : atlas_.solidUv();
    // p is a fraction of the rectangle: (0, 1) lands on the top left corner and, with a sprite,
    // reads uv (0, 0).
    return UiVertex{frame.origin + frame.right * p.x + frame.up * p.y, uv, color};
  };
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3)
    out.AddTriangle(sprite, vertex(triangles_[i]), vertex(triangles_[i + 1]), vertex(triangles_[i + 2]));
}

void CanvasCollector::AddText(Text& text, UiDrawList& out) {
  if (text.text.empty() || !atlas_.loaded()) return;
  const Frame frame = FrameOf(text);
  const float width = glm::length(frame.right), height = glm::length(frame.up);
  // Glyphs are rasterised at their size on screen: font size 14 under a scale of 2 asks for 28
  // pixels. The absolute value keeps a mirrored text's size positive.
  const float pixelsPerUnit = std::fabs(text.rectTransform().lossyScale().y);
  if (width <= 0 || height <= 0 || pixelsPerUnit <= 0) return;
  quads_.clear();
  TextLayout::Build(atlas_, text.text, float(text.fontSize) * pixelsPerUnit, {width, height}, text.alignment,
                    quads_);
  // Layout works in pixels, so the edges become unit vectors; the check above rules out dividing
  // by zero.
  const glm::vec2 ex = frame.right / width, ey = frame.up / height;
  const glm::vec4 color = ToVec4(text.color);
  auto vertex = [&](float x, float y, float u, float v) {
    return UiVertex{frame.origin + ex * x + ey * y, {u, v}, color};
  };
  for (const TextLayout::Quad& q : quads_) {
    const UiVertex bl = vertex(q.min.x, q.min.y, q.uvMin.x, q.uvMax.y);
    const UiVertex tl = vertex(q.min.x, q.max.y, q.uvMin.x, q.uvMin.y);
    const UiVertex tr = vertex(q.max.x, q.max.y, q.uvMax.x, q.uvMin.y);
    const UiVertex br = vertex(q.max.x, q.min.y, q.uvMax.x, q.uvMax.y);
    out.AddTriangle(nullptr, bl, tl, tr);
    out.AddTriangle(nullptr, bl, tr, br);
  }
}
