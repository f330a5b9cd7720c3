#pragma once
// AssetBundle: a bundle archive opened from a file (or from bytes), whose named
// assets load on demand. The runtime owns every open bundle; code keeps it
// through Ref<AssetBundle>, which empties after Unload.
//
// File layout: a 16-byte prefix (see BundleFormat.h) followed by a zip
// archive. The caller gives the byte offset of the zip (16 for archives,
// 0 for the manifest archive, which has no prefix). The zip holds the index
// "bundle.json" and one entry per asset under "assets/<content path>".
//
// Asset names are content file names without their extensions
// ("ui/PathMarker.object.json" -> "PathMarker"). What an asset becomes follows
// its extension, as in the content folder: ".object.json" an object template,
// ".scene.json" a scene (loaded through SceneManager while the bundle is open),
// ".asset.json" a data asset, ".png"/".jpg" a sprite, ".wav" a sound clip,
// ".txt"/".csv"/".bytes" a TextAsset, ".manifest" the AssetBundleManifest.
//
// While a bundle is open, "asset:<content path>" references in templates and
// scenes resolve to its assets before the content folder's, and SceneManager
// finds its scenes by name.
//
// A missing, damaged or truncated file, or an archive with an entry name that
// would leave its folder, gives one console error naming the file and no bundle.
// Main thread only, except that LoadFromFileAsync reads and checks the file on a
// worker thread.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

class AssetBundleCreateRequest;
class BundleArchive;

class AssetBundle : public Object {
 public:
  // Opens the archive whose zip starts at `offset` bytes into the file; an
  // empty Ref (and one console error) when it cannot.
  static Ref<AssetBundle> LoadFromFile(const std::filesystem::path& file, std::uint64_t offset = 0);
  // The same with the file work on a worker thread; the request completes on
  // the main thread at the start of a later frame.
  static Ref<AssetBundleCreateRequest> LoadFromFileAsync(const std::filesystem::path& file,
                                                         std::uint64_t offset = 0);
  // Opens an archive held in memory (the zip from its first byte); `source`
  // names it in messages. For tests and fuzzing.
  static Ref<AssetBundle> LoadFromMemory(std::span<const std::uint8_t> bytes, std::string source);

  // Every bundle open now, in the order opened.
  [[nodiscard]] static std::vector<Ref<AssetBundle>> GetAllLoadedAssetBundles();
  static void UnloadAllAssetBundles(bool unloadAllObjects);

  // The asset of this name, loaded on first use and the same object afterwards;
  // nullptr (with a console error) when the bundle has no such asset or it does
  // not load. A scene asset has no object: load it through SceneManager.
  Object* LoadAsset(std::string_view name);
  template <class T>
  T* LoadAsset(std::string_view name) {
    Object* asset = LoadAsset(name);
    T* typed = dynamic_cast<T*>(asset);
    if (asset && !typed) ReportWrongKind(name);
    return typed;
  }

  [[nodiscard]] bool Contains(std::string_view name) const;
  // Asset names (scenes included), sorted.
  [[nodiscard]] std::vector<std::string> GetAllAssetNames() const;
  // Content paths of the scenes ("scenes/Level2.scene.json"), sorted.
  [[nodiscard]] std::vector<std::string> GetAllScenePaths() const;
  // The archive's own name as written by the packer ("ui.ab"); "" if unnamed.
  [[nodiscard]] const std::string& bundleName() const;

  // Closes the bundle; with true, also destroys every asset loaded from it
  // (objects still using them then see empty Refs); with false they live on.
  // Every Ref to the bundle empties.
  void Unload(bool unloadAllLoadedObjects);

  // Called by the registry only: a bundle is made through the Load functions.
  explicit AssetBundle(std::unique_ptr<BundleArchive> archive);
  ~AssetBundle() override;

  // The asset with this content path, if this bundle has it (reference lookup).
  Object* LoadAssetByPath(std::string_view contentPath);
  // The text of the scene of this name, if this bundle has it.
  [[nodiscard]] bool ReadScene(std::string_view sceneName, std::string& text, std::string& fileName) const;

 private:
  void ReportWrongKind(std::string_view name) const;
  Object* LoadEntry(std::size_t index);

  std::unique_ptr<BundleArchive> archive_;
  std::vector<Ref<Object>> loaded_;  // by asset index; empty until loaded
  std::vector<bool> loading_;        // by asset index: being made now
};
