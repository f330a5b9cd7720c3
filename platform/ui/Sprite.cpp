/*
 * Makes sprites from image files, encoded bytes or raw pixels. Load reads a file and hands its
 * bytes to Decode, which asset loading also enters through the registered loaders; Decode applies
 * the size settings and ends in Create, the step that checks and fills the sprite.
 */
#include "platform/ui/Sprite.h"

#include "platform/console/Console.h"
#include "platform/core/AssetDatabase.h"
#include "platform/core/ClassRegistry.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/ImageDecoder.h"
#include "platform/util/FileContents.h"

namespace {

std::unique_ptr<Object> LoadSpriteAsset(std::span<const std::uint8_t> bytes, const std::string& assetPath) {
  return Sprite::Decode(bytes, std::filesystem::path(assetPath).stem().string(), assetPath);
}

bool RegisterLoaders() {
  AssetDatabase::AddLoader(".png", &LoadSpriteAsset);
  AssetDatabase::AddLoader(".jpg", &LoadSpriteAsset);
  return true;
}

// Its initialiser registers the loaders during static initialisation.
[[maybe_unused]] const bool loadersRegistered = RegisterLoaders();

}  // namespace

std::unique_ptr<Sprite> Sprite::Create(std::string name, int width, int height,
                                       std::vector<std::uint8_t> rgba) {
  // Widened to size_t before multiplying, so large sizes do not overflow int. A 2 x 3 sprite needs
  // exactly 24 bytes.
  if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * std::size_t(height) * 4) return nullptr;
  auto sprite = std::make_unique<Sprite>();
  sprite->SetName(std::move(name));
  sprite->width_ = width;
  sprite->height_ = height;
  sprite->pixels_ = std::move(rgba);
  return sprite;
}

std::unique_ptr<Sprite> Sprite::Decode(std::span<const std::uint8_t> bytes, std::string name,
                                       const std::string& source) {
  const std::optional<ImageFormat> format = ImageFormatOf(source);
  ImageLimits limits;
  // Both limits are looked up at each decode, falling back to the defaults.
  limits.maxSide = Prefs::GetInt(ImageLimits::kMaxSideSetting, ImageLimits::kDefaultMaxSide);
  limits.maxPixels = Prefs::GetInt(ImageLimits::kMaxPixelsSetting, int(ImageLimits::kDefaultMaxPixels));
  // Reported when the extension names no known format; DecodeImage replaces it on each of its own
  // failures.
  std::string error = "not a .png or .jpg asset";
  std::optional<DecodedImage> image = format ? DecodeImage(bytes, *format, limits, error) : std::nullopt;
  if (!image) {
    Console::Error("Sprite: cannot decode " + source + ": " + error);
    return nullptr;
  }
  return Create(std::move(name), image->width, image->height, std::move(image->rgba));
}

std::unique_ptr<Sprite> Sprite::Load(const std::filesystem::path& file) {
  const auto bytes = ReadFileBytes(file);
  if (!bytes) {
    Console::Error("Sprite: cannot open " + file.string());
    return nullptr;
  }
  return Decode(*bytes, file.stem().string(), file.string());
}

PLATFORM_CLASS(Sprite, "Sprite", Object)
