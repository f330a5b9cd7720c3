/*
 * Wraps a content file's bytes unchanged in an object named after the file, and registers that
 * loader for three extensions during static initialization.
 */
#include "platform/assets/TextAsset.h"

#include <filesystem>

#include "platform/core/AssetDatabase.h"
#include "platform/core/ClassRegistry.h"

namespace {

std::unique_ptr<Object> LoadTextAsset(std::span<const std::uint8_t> bytes, const std::string& assetPath) {
  // stem() cuts only the last extension: "notes/a.b.txt" becomes "a.b".
  return TextAsset::Create(std::filesystem::path(assetPath).stem().string(), bytes);
}

[[maybe_unused]] const bool textLoadersAdded = [] {
  for (const char* extension : {".txt", ".csv", ".bytes"}) AssetDatabase::AddLoader(extension, &LoadTextAsset);
  return true;
}();

}  // namespace

std::unique_ptr<TextAsset> TextAsset::Create(std::string name, std::span<const std::uint8_t> bytes) {
  auto asset = std::make_unique<TextAsset>();
  asset->SetName(std::move(name));
  // Copied, so the caller's bytes need not outlive the call.
  asset->bytes_.assign(bytes.begin(), bytes.end());
  return asset;
}

PLATFORM_CLASS(TextAsset, "TextAsset", Object)
