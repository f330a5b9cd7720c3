#pragma once
// Screenshot: writes pixels read back from a frame as a PNG file.

#include <filesystem>
#include <string>

#include "platform/render/Renderer.h"

class Screenshot {
 public:
  // Writes image to file; false with the reason in error (nothing to write,
  // a folder that does not exist, a file that cannot be written).
  static bool WritePng(const PixelImage& image, const std::filesystem::path& file, std::string& error);
};
