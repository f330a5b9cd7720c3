// Filled images: the shown area and where it lies, for each fill method.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/render/ImageGeometry.h"

namespace {

// Runs ImageGeometry::Build over a table of fills and checks the triangles by total area, centre
// of mass and bounds, so a different split into triangles still passes. The image is the unit
// square with its origin at the bottom left. Area and Centroid take each three points in a row as
// one triangle of either winding, and an overlap would count twice.
float Area(const std::vector<glm::vec2>& t) {
  float area = 0;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    const glm::vec2 u = t[i + 1] - t[i], v = t[i + 2] - t[i];
    area += std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
  }
  return area;
}

// Weights the middle of each triangle by its area. With no area it returns (-1, -1), a point
// outside the unit square.
glm::vec2 Centroid(const std::vector<glm::vec2>& t) {
  glm::vec2 sum(0);
  float area = 0;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    const glm::vec2 u = t[i + 1] - t[i], v = t[i + 2] - t[i];
    const float a = std::fabs(u.x * v.y - u.y * v.x) * 0.5f;
    sum += (t[i] + t[i + 1] + t[i + 2]) / 3.0f * a;
    area += a;
  }
  return area > 0 ? sum / area : glm::vec2(-1);
}

// The first fields after the name are Build's input; area and centroid are the expected result, as
// parts of the unit square.
struct FillCase {
  const char* name;
  Image::Type type;
  Image::FillMethod method;
  int origin;
  float fill;
  bool clockwise;
  float area;
  glm::vec2 centroid;
};

class ImageFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(ImageFill, ShowsTheFilledPart) {
  const FillCase& c = GetParam();
  std::vector<glm::vec2> triangles;
  ImageGeometry::Build(c.type, c.method, c.origin, c.fill, c.clockwise, triangles);
  EXPECT_NEAR(Area(triangles), c.area, 1e-4f);
  for (const glm::vec2& p : triangles) {
    EXPECT_GE(p.x, -1e-5f);
    EXPECT_LE(p.x, 1 + 1e-5f);
    EXPECT_GE(p.y, -1e-5f);
    EXPECT_LE(p.y, 1 + 1e-5f);
  }
  // An empty fill has no centre, so the table leaves its centroid unset.
  if (c.area > 0) {
    EXPECT_NEAR(Centroid(triangles).x, c.centroid.x, 2e-3f);
    EXPECT_NEAR(Centroid(triangles).y, c.centroid.y, 2e-3f);
  }
}

using T = Image::Type;
using M = Image::FillMethod;
// FromRight with 0.25 covers x from 0.75 to 1, hence a centre at 0.875. Radial90HalfFromBottomLeft
// keeps the triangle (0, 0), (0, 1), (1, 1), whose centre is (1/3, 2/3).
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFill,
    ::testing::Values(
        FillCase{"SimpleIgnoresFill", T::Simple, M::Horizontal, 0, 0.3f, true, 1.0f, {0.5f, 0.5f}},
        FillCase{"HealthBarFromLeft", T::Filled, M::Horizontal, 0, 0.7f, true, 0.7f, {0.35f, 0.5f}},
        FillCase{"FromRight", T::Filled, M::Horizontal, 1, 0.25f, true, 0.25f, {0.875f, 0.5f}},
        FillCase{"FromBottom", T::Filled, M::Vertical, 0, 0.5f, true, 0.5f, {0.5f, 0.25f}},
        FillCase{"FromTop", T::Filled, M::Vertical, 1, 0.5f, true, 0.5f, {0.5f, 0.75f}},
        FillCase{"Empty", T::Filled, M::Horizontal, 0, 0.0f, true, 0.0f, {}},
        FillCase{"OverfullIsWhole", T::Filled, M::Radial360, 0, 1.5f, true, 1.0f, {0.5f, 0.5f}},
        // Clockwise from the bottom edge sweeps to the left first.
        FillCase{"Radial360Quarter", T::Filled, M::Radial360, 0, 0.25f, true, 0.25f, {0.25f, 0.25f}},
        FillCase{"Radial360QuarterAnticlockwise", T::Filled, M::Radial360, 0, 0.25f, false, 0.25f, {0.75f, 0.25f}},
        FillCase{"Radial360Half", T::Filled, M::Radial360, 2, 0.5f, true, 0.5f, {0.75f, 0.5f}},
        FillCase{"Radial180HalfFromBottom", T::Filled, M::Radial180, 0, 0.5f, true, 0.5f, {0.25f, 0.5f}},
        FillCase{"Radial90HalfFromBottomLeft", T::Filled, M::Radial90, 0, 0.5f, true, 0.5f, {1.0f / 3, 2.0f / 3}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
