#pragma once
// AssetDatabase: loads assets from the content folder by path and keeps them
// for the runtime's life. Asset paths are relative to Application::dataPath()
// ("templates/Enemy0.object.json"). Loaders are chosen by file extension:
// ".object.json" gives an object template, ".asset.json" a data asset
// ({"class": "GameProfile", "<field>": value, ...}); services add their own
// (sounds, images) with AddLoader. The longest matching extension wins.
// Asset sources (open bundle archives) are asked before the content folder.

#include <filesystem>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"

class AssetDatabase : public RuntimeService {
 public:
  // Makes an asset of the bytes of a content file, or returns nullptr after
  // writing the error to the console. assetPath names it in messages.
  using Loader = std::function<std::unique_ptr<Object>(std::span<const std::uint8_t> bytes, const std::string& assetPath)>;
  // The asset a source holds for a path, or nullptr when it has none.
  using AssetSource = std::function<Object*(std::string_view assetPath)>;

  explicit AssetDatabase(Runtime& runtime);
  ~AssetDatabase() override;

  // The asset at a path, loaded on first use; nullptr (with a console error)
  // when there is none or it does not load.
  static Object* Load(std::string_view assetPath);
  // The path an asset was loaded from, or "" for objects that are not assets.
  static std::string PathOf(const Object& asset);
  // Whether the template at the path is being read now (one that includes itself).
  static bool IsLoading(std::string_view assetPath);
  // Whether a file exists for the path (no loading).
  static bool Exists(std::string_view assetPath);
  // Registers an asset made in code under a path (tests, generated content).
  static void Add(std::string assetPath, std::unique_ptr<Object> asset);

  // Makes an asset of the bytes of the content file at assetPath, of any kind
  // but a scene, outside the path cache (bundle archives load through this).
  // The runtime owns it until Release; PathOf gives assetPath. nullptr (with a
  // console error) when it does not load.
  static Object* LoadFromBytes(const std::string& assetPath, std::span<const std::uint8_t> bytes);
  // Destroys an asset made by LoadFromBytes; other objects are left alone.
  static void Release(Object& asset);

  // Sources are asked in the order added; the id removes it.
  static int AddAssetSource(AssetSource source);
  static void RemoveAssetSource(int id);

  // Loaders are process-wide: registered once by the service that reads the kind.
  static void AddLoader(std::string extension, Loader loader);
  static const std::vector<std::string>& Extensions();

 private:
  Object* LoadNow(const std::string& assetPath);
  Object* Make(const std::string& assetPath, std::span<const std::uint8_t> bytes);
  static std::map<std::string, Loader>& Loaders();
  static const Loader* FindLoader(std::string_view assetPath);

  std::map<std::string, std::unique_ptr<Object>, std::less<>> owned_;
  std::map<std::string, Ref<Object>, std::less<>> loaded_;
  std::map<std::uint64_t, std::string> paths_;
  std::map<std::uint64_t, std::unique_ptr<Object>> unlisted_;  // made by LoadFromBytes
  std::vector<std::pair<int, AssetSource>> sources_;
  int nextSourceId_ = 1;
  std::vector<std::string> loading_;  // templates being read, so one that includes itself is refused
};
