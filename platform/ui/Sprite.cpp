#include "platform/ui/Sprite.h"

#include <climits>

#include <stb_image.h>

#include "platform/console/Console.h"
#include "platform/core/AssetDatabase.h"
#include "platform/core/ClassRegistry.h"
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

[[maybe_unused]] const bool loadersRegistered = RegisterLoaders();

}  // namespace

std::unique_ptr<Sprite> Sprite::Create(std::string name, int width, int height,
                                       std::vector<std::uint8_t> rgba) {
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
  int width = 0;
  int height = 0;
  int channels = 0;
  stbi_uc* decoded = bytes.size() > std::size_t(INT_MAX)
                         ? nullptr
                         : stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
  if (!decoded) {
    const char* reason = stbi_failure_reason();
    Console::Error("Sprite: cannot decode " + source + ": " + (reason ? reason : "unknown image data"));
    return nullptr;
  }
  std::vector<std::uint8_t> rgba(decoded, decoded + std::size_t(width) * std::size_t(height) * 4);
  stbi_image_free(decoded);
  return Create(std::move(name), width, height, std::move(rgba));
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
