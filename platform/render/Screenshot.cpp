/*
 * Checks that the pixel buffer matches its stated size before stb reads it, then writes the PNG.
 */
#include "platform/render/Screenshot.h"

#include <stb_image_write.h>

bool Screenshot::WritePng(const PixelImage& image, const std::filesystem::path& file, std::string& error) {
  // Widened before multiplying, so the product is not computed in int.
  const std::size_t expected = std::size_t(image.width) * std::size_t(image.height) * 4;
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
    error = "no frame to write to " + file.string();
    return false;
  }
  if (!stbi_write_png(file.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4)) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}
