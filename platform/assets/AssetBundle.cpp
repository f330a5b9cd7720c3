/*
 * Opens bundle archives and turns their entries into objects on demand. The Load functions pass an
 * opened archive to the registry, which returns the Ref; a failed open is reported and gives an
 * empty one. LoadAsset and LoadAssetByPath both find an entry's index and go through LoadEntry,
 * which remembers what it made in loaded_. Scenes never become objects here: ReadScene hands out
 * their text instead.
 */
#include "platform/assets/AssetBundle.h"

#include "platform/assets/BundleArchive.h"
#include "platform/assets/BundleRegistry.h"
#include "platform/console/Console.h"
#include "platform/core/AssetDatabase.h"
#include "platform/core/ClassRegistry.h"

Ref<AssetBundle> AssetBundle::LoadFromFile(const std::filesystem::path& file, std::uint64_t offset) {
  std::string error;
  auto archive = BundleRegistry::OpenFile(file, offset, error);
  if (!archive) {
    BundleRegistry::ReportOpenFailure(file.string(), error);
    return {};
  }
  return BundleRegistry::Current().Adopt(std::move(archive));
}

Ref<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::filesystem::path& file,
                                                             std::uint64_t offset) {
  return BundleRegistry::Current().StartAsync(file, offset);
}

Ref<AssetBundle> AssetBundle::LoadFromMemory(std::span<const std::uint8_t> bytes, std::string source) {
  std::string error;
  // The archive gets its own copy, so the caller's buffer may go away after the call.
  auto archive = BundleArchive::Open(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), error);
  if (!archive) {
    BundleRegistry::ReportOpenFailure(source, error);
    return {};
  }
  return BundleRegistry::Current().Adopt(std::move(archive));
}

std::vector<Ref<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() { return BundleRegistry::Current().Bundles(); }

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
  // The list is returned by value, so the loop walks a copy while each Unload takes its bundle out
  // of the registry.
  for (const Ref<AssetBundle>& bundle : GetAllLoadedAssetBundles())
    if (bundle) bundle->Unload(unloadAllObjects);
}

// archive_ is declared before the two vectors and so is initialised first; their sizes must come
// from it, since the parameter has been moved from. The archive must not be null.
AssetBundle::AssetBundle(std::unique_ptr<BundleArchive> archive)
    : archive_(std::move(archive)), loaded_(archive_->assets().size()), loading_(archive_->assets().size(), false) {
  SetName(archive_->name());
}

// Defined here because the header only forward-declares BundleArchive, and unique_ptr needs the
// full type to delete it.
AssetBundle::~AssetBundle() = default;

const std::string& AssetBundle::bundleName() const { return archive_->name(); }

Object* AssetBundle::LoadAsset(std::string_view name) {
  const auto index = archive_->Find(name);
  if (!index) {
    Console::Error("AssetBundle \"" + bundleName() + "\": no asset named \"" + std::string(name) + "\"");
    return nullptr;
  }
  if (archive_->assets()[*index].scene) {
    Console::Error("AssetBundle \"" + bundleName() + "\": \"" + std::string(name) +
                   "\" is a scene; load it through SceneManager");
    return nullptr;
  }
  return LoadEntry(*index);
}

// The index must be valid and not a scene's; both callers check that. An asset destroyed since its
// first load leaves an empty Ref in loaded_, so it is read and built again.
Object* AssetBundle::LoadEntry(std::size_t index) {
  if (Object* asset = loaded_[index].Get()) return asset;
  const BundleArchive::Asset& entry = archive_->assets()[index];
  // If A refers to B and B back to A, the second arrival at A finds its flag set and gets nullptr
  // instead of recursing without end.
  if (loading_[index]) {
    Console::Error("AssetBundle \"" + bundleName() + "\": \"" + entry.path + "\" refers to itself");
    return nullptr;
  }
  std::string error;
  auto bytes = archive_->Read(index, error);
  if (!bytes) {
    Console::Error("AssetBundle \"" + bundleName() + "\": " + error);
    return nullptr;
  }
  loading_[index] = true;
  // Loading may resolve references into this bundle, and so come back here.
  Object* asset = AssetDatabase::LoadFromBytes(entry.path, *bytes);
  loading_[index] = false;
  loaded_[index] = Ref<Object>(asset);
  return asset;
}

// Unlike LoadAsset, a missing path or a scene gives nullptr without a console error, as a
// reference lookup may go on to other places.
Object* AssetBundle::LoadAssetByPath(std::string_view contentPath) {
  const auto index = archive_->FindPath(contentPath);
  if (!index || archive_->assets()[*index].scene) return nullptr;
  return LoadEntry(*index);
}

// On false, text and fileName are left as they were. An unknown name or a non-scene fails
// silently; only a read failure is reported.
bool AssetBundle::ReadScene(std::string_view sceneName, std::string& text, std::string& fileName) const {
  const auto index = archive_->Find(sceneName);
  if (!index || !archive_->assets()[*index].scene) return false;
  std::string error;
  auto bytes = archive_->Read(*index, error);
  if (!bytes) {
    Console::Error("AssetBundle \"" + bundleName() + "\": " + error);
    return false;
  }
  text.assign(bytes->begin(), bytes->end());
  // Bundle name and content path joined, such as "ui.ab/scenes/Level2.scene.json".
  fileName = bundleName() + "/" + archive_->assets()[*index].path;
  return true;
}

bool AssetBundle::Contains(std::string_view name) const { return archive_->Find(name).has_value(); }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> names;
  for (const auto& asset : archive_->assets()) names.push_back(asset.name);
  return names;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
  std::vector<std::string> paths;
  for (const auto& asset : archive_->assets())
    if (asset.scene) paths.push_back(asset.path);
  std::sort(paths.begin(), paths.end());
  return paths;
}

void AssetBundle::ReportWrongKind(std::string_view name) const {
  Console::Error("AssetBundle \"" + bundleName() + "\": \"" + std::string(name) + "\" is of another kind");
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  if (unloadAllLoadedObjects) {
    // Has to come before Remove, because loaded_ is destroyed together with the bundle.
    for (const Ref<Object>& asset : loaded_)
      if (Object* object = asset.Get()) AssetDatabase::Release(*object);
  }
  BundleRegistry::Current().Remove(*this);  // destroys this
}

PLATFORM_CLASS(AssetBundle, "AssetBundle", Object)
