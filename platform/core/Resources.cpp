/*
 * Turns a resource path into the path of an existing asset and loads that.
 */
#include "platform/core/Resources.h"

#include "platform/core/AssetDatabase.h"

std::string Resources::AssetPathOf(std::string_view path) {
  const std::string base = "resources/" + std::string(path);
  // A path that already contains .json is taken as it stands; otherwise the first extension with a
  // file wins.
  if (AssetDatabase::Exists(base) && base.find(".json") != std::string::npos) return base;
  for (const std::string& extension : AssetDatabase::Extensions())
    if (AssetDatabase::Exists(base + extension)) return base + extension;
  return {};
}

Object* Resources::LoadObject(std::string_view path) {
  const std::string assetPath = AssetPathOf(path);
  return assetPath.empty() ? nullptr : AssetDatabase::Load(assetPath);
}
