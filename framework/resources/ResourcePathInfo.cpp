/*
 * Loads the path list into a map from logical path to entry and answers lookups by copying the
 * entry out.
 */
#include "framework/resources/ResourcePathInfo.h"

#include <filesystem>

#include "framework/resources/ListText.h"
#include "framework/resources/ResourcePathConfig.h"
#include "platform/util/FileContents.h"

namespace QV {

void ResourcePathInfo::Init() {
  const std::string file = ResourcePathConfig::LOCAL_ASSETBUNLE_ASSET_PATH() +
                           std::string(ResourcePathConfig::PlatformPath) + "/" +
                           std::string(ResourcePathConfig::PATHLIST_TXT);
  // Cleared before the file checks, so a missing or unreadable file leaves no entries of an
  // earlier Init.
  pathCaches.clear();
  std::error_code error;
  if (!std::filesystem::exists(file, error)) return;
  const std::optional<std::string> text = ReadFileText(file);
  if (!text) return;
  for (std::string_view line : ListText::SplitLines(*text)) {
    if (std::optional<ResourcePath> entry = ResourcePath::Parse(line)) {
      // The key is copied first because entry is moved from in the same call that needs it.
      std::string key = entry->path;
      pathCaches.insert_or_assign(std::move(key), std::move(*entry));
    }
  }
}

bool ResourcePathInfo::TryGetResourcePath(const std::string& path, ResourcePath& resourcePath) const {
  const auto it = pathCaches.find(path);
  if (it == pathCaches.end()) return false;
  resourcePath = it->second;
  return true;
}

}  // namespace QV
