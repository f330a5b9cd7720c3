/*
 * Turns an Image's fill settings into triangles inside the unit square. Build clamps the fill and
 * settles the empty and full cases, then passes straight fills to AddBox and radial ones to
 * AddSweep, which fans out from a centre to points found by Boundary. Angles are in degrees,
 * counter-clockwise from +x with y up, so a clockwise fill is a negative sweep.
 */
#include "platform/render/ImageGeometry.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// Where the ray from centre at an angle leaves the unit square.
glm::vec2 Boundary(glm::vec2 centre, float degrees) {
  const glm::vec2 d(std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad));
  // The nearest edge the ray heads for wins. From (0.5, 0.5) at 45 degrees both axes give t =
  // 0.707, the corner (1, 1). An axis the ray hardly moves along is skipped, as dividing by it
  // would blow up.
  float t = 1e9f;
  for (int axis = 0; axis < 2; ++axis) {
    if (std::fabs(d[axis]) < 1e-6f) continue;
    const float edge = d[axis] > 0 ? 1.0f : 0.0f;
    t = std::min(t, (edge - centre[axis]) / d[axis]);
  }
  return glm::clamp(centre + d * t, glm::vec2(0), glm::vec2(1));
}

// Direction (degrees) from the middle of the square towards edge i.
float EdgeAngle(int edge) {
  constexpr float angles[] = {-90.0f, 180.0f, 90.0f, 0.0f};
  // The mask wraps an origin outside 0 to 3 into the table: 4 becomes 0 and -1 becomes 3.
  return angles[edge & 3];
}

glm::vec2 EdgeMiddle(int edge) {
  constexpr glm::vec2 middles[] = {{0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}};
  return middles[edge & 3];
}

glm::vec2 Corner(int corner) {
  constexpr glm::vec2 corners[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  return corners[corner & 3];
}

}  // namespace

void ImageGeometry::Build(Image::Type type, Image::FillMethod method, int origin, float fill, bool clockwise,
                          std::vector<glm::vec2>& triangles) {
  fill = std::clamp(fill, 0.0f, 1.0f);
  if (type == Image::Type::Simple || fill >= 1.0f) return AddBox({0, 0}, {1, 1}, triangles);
  if (fill <= 0.0f) return;
  const float direction = clockwise ? -1.0f : 1.0f;
  switch (method) {
    case Image::FillMethod::Horizontal:
      // For straight fills origin 1 means the right or top side and other values the left or
      // bottom: fill 0.25 from origin 1 covers x from 0.75 to 1.
      return origin == 1 ? AddBox({1 - fill, 0}, {1, 1}, triangles) : AddBox({0, 0}, {fill, 1}, triangles);
    case Image::FillMethod::Vertical:
      return origin == 1 ? AddBox({0, 1 - fill}, {1, 1}, triangles) : AddBox({0, 0}, {1, fill}, triangles);
    case Image::FillMethod::Radial360:
      return AddSweep({0.5f, 0.5f}, EdgeAngle(origin), direction * 360.0f * fill, triangles);
    case Image::FillMethod::Radial180: {
      // Sweeps across the half-plane inside the edge, from one end of it.
      const float inward = EdgeAngle(origin) + 180.0f;
      // Bottom edge, clockwise, fill 0.5: inward is 90, so the sweep runs from 180 to 90 and
      // covers the left half.
      return AddSweep(EdgeMiddle(origin), inward - direction * 90.0f, direction * 180.0f * fill, triangles);
    }
    case Image::FillMethod::Radial90: {
      const glm::vec2 corner = Corner(origin);
      // Points from the corner into the square; the quarter turn starts 45 degrees to one side of
      // it.
      const glm::vec2 diagonal = glm::vec2(0.5f) - corner;
      const float inward = std::atan2(diagonal.y, diagonal.x) / kDegToRad;
      return AddSweep(corner, inward - direction * 45.0f, direction * 90.0f * fill, triangles);
    }
  }
}

void ImageGeometry::AddBox(glm::vec2 min, glm::vec2 max, std::vector<glm::vec2>& triangles) {
  triangles.insert(triangles.end(), {min, {min.x, max.y}, max, min, max, {max.x, min.y}});
}

// A fan from centre through the boundary points of the sweep, with a point at
// each corner of the square the sweep passes.
void ImageGeometry::AddSweep(glm::vec2 centre, float start, float sweep, std::vector<glm::vec2>& triangles) {
  std::vector<float> angles{start};
  const float end = start + sweep;
  const float lo = std::min(start, end), hi = std::max(start, end);
  // atan2 stays within -180 to 180 but a sweep may leave that range, so each corner is tried at
  // whole turns. In a sweep from 180 to 360 the corner at -135 is met as 225.
  for (int k = -8; k <= 8; ++k) {
    for (int c = 0; c < 4; ++c) {
      const glm::vec2 d = Corner(c) - centre;
      // A corner that is itself the centre (Radial90) has no direction.
      if (glm::vec2(std::fabs(d.x), std::fabs(d.y)) == glm::vec2(0)) continue;
      const float a = std::atan2(d.y, d.x) / kDegToRad + 360.0f * float(k);
      // Strict, since a corner exactly at either end would repeat that angle and add an empty
      // triangle.
      if (a > lo && a < hi) angles.push_back(a);
    }
  }
  angles.push_back(end);
  std::sort(angles.begin(), angles.end());
  if (sweep < 0) std::reverse(angles.begin(), angles.end());
  for (std::size_t i = 0; i + 1 < angles.size(); ++i)
    triangles.insert(triangles.end(), {centre, Boundary(centre, angles[i]), Boundary(centre, angles[i + 1])});
}
