/*
 * Turns content paths into live objects and remembers them by path and by key. Load asks the
 * sources first, then the two path caches, and then has LoadNow read the file and Make build the
 * object from its bytes. LoadFromBytes goes straight to Make and so skips the path caches. What a
 * loader makes is parked in unlisted_ until LoadNow moves it to owned_, while templates come from
 * SceneLoader and are merely referenced through loaded_. Make and Add also record the key in
 * paths_, which PathOf and Release depend on.
 */
#include "platform/core/AssetDatabase.h"

#include <algorithm>

#include "platform/console/Console.h"
#include "platform/core/Application.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/DataAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneLoader.h"
#include "platform/util/FileContents.h"

namespace {

// Asset paths may not leave the content folder.
bool IsSafeRelative(std::string_view assetPath) {
  // Checked part by part: "a/../b" is refused although it would end up inside the folder, while a
  // name such as "a..b" passes.
  std::filesystem::path path(assetPath);
  if (path.is_absolute() || assetPath.empty()) return false;
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}

// The "class" key picks the factory and the remaining keys are read as fields. Exceptions end here
// as a reported error, so the caller just sees nullptr.
std::unique_ptr<Object> LoadDataAsset(std::span<const std::uint8_t> bytes, const std::string& assetPath) {
  const std::string text(bytes.begin(), bytes.end());
  auto json = SceneLoader::Parse(text, assetPath);
  if (!json) return nullptr;
  ReadContext ctx;
  try {
    const Json* className = json->is_object() && json->contains("class") ? &(*json)["class"] : nullptr;
    if (!className || !className->is_string()) ctx.Fail("a data asset needs a \"class\"");
    const ClassInfo* info = ClassRegistry::Find(className->get<std::string>());
    if (!info || info->kind != ClassKind::Asset || !info->createAsset)
      ctx.Fail("unknown asset class \"" + className->get<std::string>() + "\"");
    std::unique_ptr<Object> asset = info->createAsset();
    // ReadRecord takes each key for a field name, so "class" has to go first. className points
    // into this JSON and must not be used after the erase.
    json->erase("class");
    codec_detail::ReadRecord(*info, info->fromObject(asset.get()), *json, ctx);
    return asset;
  } catch (const std::exception& error) {
    // A DataError already carries its place. For other exceptions ctx still holds the place, since
    // ReadRecord does not pop it when such an exception passes through.
    const auto* dataError = dynamic_cast<const DataError*>(&error);
    SceneLoader::ReportError(assetPath, dataError ? *dataError : DataError(ctx.Where(), error.what()));
    return nullptr;
  }
}

}  // namespace

AssetDatabase::AssetDatabase(Runtime&) {}

AssetDatabase::~AssetDatabase() = default;

// A local static is built on first use, so loaders can be added during static initialisation too.
std::map<std::string, AssetDatabase::Loader>& AssetDatabase::Loaders() {
  static std::map<std::string, Loader> loaders = [] {
    std::map<std::string, Loader> builtIn;
    builtIn[".asset.json"] = &LoadDataAsset;
    return builtIn;
  }();
  return loaders;
}

// A second loader for the same extension replaces the first.
void AssetDatabase::AddLoader(std::string extension, Loader loader) { Loaders()[std::move(extension)] = std::move(loader); }

// ".object.json" is added by hand because Make handles templates without a loader. The one shared
// list is refilled on each call, so references to its elements do not outlive the next call.
const std::vector<std::string>& AssetDatabase::Extensions() {
  static std::vector<std::string> extensions;
  extensions = {".object.json"};
  for (const auto& [extension, loader] : Loaders()) extensions.push_back(extension);
  return extensions;
}

// With loaders for ".json" and ".asset.json", "x.asset.json" matches both, and the second wins
// with 11 characters against 5.
const AssetDatabase::Loader* AssetDatabase::FindLoader(std::string_view assetPath) {
  const Loader* best = nullptr;
  std::size_t bestLength = 0;
  for (const auto& [extension, loader] : Loaders()) {
    if (assetPath.ends_with(extension) && extension.size() > bestLength) {
      best = &loader;
      bestLength = extension.size();
    }
  }
  return best;
}

Object* AssetDatabase::Load(std::string_view assetPath) {
  AssetDatabase& db = Runtime::Current().Service<AssetDatabase>();
  // Copied: a source may load further assets, and so add or remove sources.
  const auto sources = db.sources_;
  for (const auto& [id, source] : sources)
    if (Object* found = source(assetPath)) return found;
  if (auto it = db.owned_.find(assetPath); it != db.owned_.end()) return it->second.get();
  // An entry whose Ref tests false counts as a miss: the file is read again and LoadNow overwrites
  // the entry.
  if (auto it = db.loaded_.find(assetPath); it != db.loaded_.end() && it->second) return it->second.Get();
  return db.LoadNow(std::string(assetPath));
}

Object* AssetDatabase::Make(const std::string& assetPath, std::span<const std::uint8_t> bytes) {
  if (assetPath.ends_with(".object.json")) {
    const std::string text(bytes.begin(), bytes.end());
    auto json = SceneLoader::Parse(text, assetPath);
    // loading_ works as a stack, because reading one template may load another before this one is
    // finished. IsLoading searches the whole stack.
    loading_.push_back(assetPath);
    GameObject* root = json ? SceneLoader::LoadTemplate(*json, assetPath) : nullptr;
    loading_.pop_back();
    if (root) paths_[Ref<Object>(root).Key()] = assetPath;
    return root;
  }
  const Loader* loader = FindLoader(assetPath);
  if (!loader) {
    Console::Error("no loader for the asset \"" + assetPath + "\"");
    return nullptr;
  }
  std::unique_ptr<Object> asset = (*loader)(bytes, assetPath);
  if (!asset) return nullptr;
  Object* raw = asset.get();
  // An unnamed asset is called after its file, extension included: "tables/Shop.asset.json" gives
  // "Shop.asset.json".
  if (raw->name().empty()) raw->SetName(std::filesystem::path(assetPath).filename().string());
  const std::uint64_t key = Ref<Object>(raw).Key();
  paths_[key] = assetPath;
  unlisted_[key] = std::move(asset);
  return raw;
}

Object* AssetDatabase::LoadNow(const std::string& assetPath) {
  if (!IsSafeRelative(assetPath)) {
    Console::Error("asset path outside the content folder: \"" + assetPath + "\"");
    return nullptr;
  }
  // Checked before the read, so a file of an unknown kind is never opened.
  if (!assetPath.ends_with(".object.json") && !FindLoader(assetPath)) {
    Console::Error("no loader for the asset \"" + assetPath + "\"");
    return nullptr;
  }
  auto bytes = ReadFileBytes(Application::dataPath() / assetPath);
  if (!bytes) {
    Console::Error("no asset file at \"" + assetPath + "\"");
    return nullptr;
  }
  Object* asset = Make(assetPath, *bytes);
  if (!asset) return nullptr;
  // Moved from the unlisted assets to the path cache: loaded once per path.
  const std::uint64_t key = Ref<Object>(asset).Key();
  // Being in unlisted_ tells the two kinds apart: Make puts loader-made assets there, but not
  // templates, which get a plain reference instead.
  if (auto it = unlisted_.find(key); it != unlisted_.end()) {
    owned_[assetPath] = std::move(it->second);
    unlisted_.erase(it);
  } else {
    loaded_[assetPath] = Ref<Object>(asset);
  }
  return asset;
}

Object* AssetDatabase::LoadFromBytes(const std::string& assetPath, std::span<const std::uint8_t> bytes) {
  return Runtime::Current().Service<AssetDatabase>().Make(assetPath, bytes);
}

void AssetDatabase::Release(Object& asset) {
  AssetDatabase* db = Runtime::Current().FindService<AssetDatabase>();
  if (!db) return;
  const std::uint64_t key = Ref<Object>(&asset).Key();
  // Erasing the unlisted_ entry destroys the asset, so the caller's reference dangles once this
  // returns.
  if (auto it = db->unlisted_.find(key); it != db->unlisted_.end()) {
    db->paths_.erase(key);
    db->unlisted_.erase(it);
    return;
  }
  // Path-cached data assets stop here because they are not GameObjects, and ordinary scene objects
  // because paths_ does not know them.
  auto* root = dynamic_cast<GameObject*>(&asset);
  if (!root || !db->paths_.contains(key)) return;
  for (const auto& [path, ref] : db->loaded_)
    if (ref == root) return;  // a content-folder template, kept for the runtime's life
  db->paths_.erase(key);
  Object::DestroyImmediate(root);
}

int AssetDatabase::AddAssetSource(AssetSource source) {
  AssetDatabase& db = Runtime::Current().Service<AssetDatabase>();
  // The first source gets id 1 and leaves the counter at 2. Ids are not handed out again after a
  // removal, so an old id cannot remove a newer source.
  db.sources_.emplace_back(db.nextSourceId_, std::move(source));
  return db.nextSourceId_++;
}

void AssetDatabase::RemoveAssetSource(int id) {
  if (AssetDatabase* db = Runtime::Current().FindService<AssetDatabase>())
    std::erase_if(db->sources_, [id](const auto& entry) { return entry.first == id; });
}

bool AssetDatabase::IsLoading(std::string_view assetPath) {
  const AssetDatabase* db = Runtime::Current().FindService<AssetDatabase>();
  return db && std::find(db->loading_.begin(), db->loading_.end(), assetPath) != db->loading_.end();
}

std::string AssetDatabase::PathOf(const Object& asset) {
  const AssetDatabase* db = Runtime::Current().FindService<AssetDatabase>();
  if (!db) return {};
  // The const_cast is there because Ref is built from a non-const pointer; the asset is not
  // changed.
  auto it = db->paths_.find(Ref<Object>(const_cast<Object*>(&asset)).Key());
  return it == db->paths_.end() ? std::string() : it->second;
}

bool AssetDatabase::Exists(std::string_view assetPath) {
  if (!IsSafeRelative(assetPath)) return false;
  AssetDatabase& db = Runtime::Current().Service<AssetDatabase>();
  // A cached path counts even with no file behind it, as for assets registered through Add.
  // Sources are not asked.
  if (db.owned_.contains(assetPath) || db.loaded_.contains(assetPath)) return true;
  std::error_code error;
  // With the error_code overload a failed file query gives false instead of throwing.
  return std::filesystem::is_regular_file(Application::dataPath() / assetPath, error);
}

void AssetDatabase::Add(std::string assetPath, std::unique_ptr<Object> asset) {
  AssetDatabase& db = Runtime::Current().Service<AssetDatabase>();
  // The key and the path are stored before both arguments are moved from. An asset already owned
  // under this path is destroyed by the assignment below.
  db.paths_[Ref<Object>(asset.get()).Key()] = assetPath;
  db.owned_[std::move(assetPath)] = std::move(asset);
}

PLATFORM_CLASS(DataAsset, "DataAsset", Object)
