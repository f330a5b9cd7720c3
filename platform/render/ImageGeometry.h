#pragma once
// ImageGeometry: the visible part of an Image as triangles in the unit square
// of its rectangle (0,0 bottom left, 1,1 top right). A Simple image, or a
// Filled one at fill 1, is the whole square; Horizontal and Vertical fills cut
// it from fillOrigin; radial fills sweep about the centre (Radial360), the
// middle of the origin edge (Radial180) or the origin corner (Radial90),
// clockwise or not. Origins count around the square clockwise: edges 0 bottom,
// 1 left, 2 top, 3 right; corners 0 bottom left, 1 top left, 2 top right,
// 3 bottom right.

#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/Image.h"

class ImageGeometry {
 public:
  // Appends three points per triangle; nothing for an empty fill.
  static void Build(Image::Type type, Image::FillMethod method, int origin, float fill, bool clockwise,
                    std::vector<glm::vec2>& triangles);
  static void Build(const Image& image, std::vector<glm::vec2>& triangles) {
    Build(image.type, image.fillMethod, image.fillOrigin, image.shownFill(), image.fillClockwise, triangles);
  }

 private:
  static void AddBox(glm::vec2 min, glm::vec2 max, std::vector<glm::vec2>& triangles);
  static void AddSweep(glm::vec2 centre, float startDegrees, float sweepDegrees, std::vector<glm::vec2>& triangles);
};
