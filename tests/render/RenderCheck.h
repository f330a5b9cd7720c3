#pragma once
// Checks of rendered pictures: colours of regions, how varied an image is.

#include <cmath>
#include <cstdint>
#include <set>

#include "platform/math/Color.h"
#include "platform/render/Renderer.h"

struct Rgb {
  float r = 0, g = 0, b = 0;
};

// Mean colour (0..1) of the pixels in [x0, x1) x [y0, y1), rows from the top.
inline Rgb MeanColor(const PixelImage& image, int x0, int y0, int x1, int y1) {
  Rgb sum;
  int count = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, image.height); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, image.width); ++x) {
      const std::uint8_t* p = &image.rgba[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
      sum.r += p[0];
      sum.g += p[1];
      sum.b += p[2];
      ++count;
    }
  if (count == 0) return {};
  return {sum.r / 255.0f / float(count), sum.g / 255.0f / float(count), sum.b / 255.0f / float(count)};
}

// Distinct colours in the image, counting each channel in steps of 8.
inline std::size_t DistinctColors(const PixelImage& image) {
  std::set<std::uint32_t> colors;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4)
    colors.insert(std::uint32_t(image.rgba[i] >> 3) << 10 | std::uint32_t(image.rgba[i + 1] >> 3) << 5 |
                  std::uint32_t(image.rgba[i + 2] >> 3));
  return colors.size();
}

// Pixels whose colour points the same way as c (any brightness): lit and
// shaded faces of one material.
inline int PixelsOfHue(const PixelImage& image, const Color& c, float tolerance = 0.04f) {
  const float n = std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b);
  int count = 0;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    const float r = image.rgba[i], g = image.rgba[i + 1], b = image.rgba[i + 2];
    const float m = std::sqrt(r * r + g * g + b * b);
    if (m < 20.0f || n <= 0) continue;
    const float cosine = (r * c.r + g * c.g + b * c.b) / (m * n);
    if (cosine > 1.0f - tolerance) ++count;
  }
  return count;
}
