#pragma once
// Sprite: an image asset. Its pixels are kept for the renderer as 8-bit RGBA,
// rows from the top. Sprites load from ".png" and ".jpg" files in the content
// folder (Resources::Load<Sprite>, AssetDatabase::Load, or an "asset:" field
// reference); a file that does not decode is reported on the console and
// gives no sprite.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

class Sprite : public Object {
 public:
  Sprite() = default;

  // A sprite of width x height pixels; nullptr when rgba has not 4 bytes for each.
  static std::unique_ptr<Sprite> Create(std::string name, int width, int height,
                                        std::vector<std::uint8_t> rgba);
  // Decodes image file bytes of the format source's extension names (PNG or
  // JPEG, see ImageDecoder.h) within the size limits of the settings
  // "image.maxSide" and "image.maxPixels"; nullptr, with a console error naming
  // source, when they do not decode.
  static std::unique_ptr<Sprite> Decode(std::span<const std::uint8_t> bytes, std::string name,
                                        const std::string& source);
  // Reads and decodes an image file; the sprite is named after the file's stem.
  static std::unique_ptr<Sprite> Load(const std::filesystem::path& file);

  [[nodiscard]] int width() const { return width_; }
  [[nodiscard]] int height() const { return height_; }
  // Size in pixels.
  [[nodiscard]] Vector2 size() const { return {float(width_), float(height_)}; }
  [[nodiscard]] Rect rect() const { return {0, 0, float(width_), float(height_)}; }
  [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return pixels_; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};
