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
  std::filesystem::path path(assetPath);
  if (path.is_absolute() || assetPath.empty()) return false;
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}

std::unique_ptr<Object> LoadDataAsset(const std::filesystem::path& file, const std::string& assetPath) {
  auto text = ReadFileText(file);
  if (!text) return nullptr;
  auto json = SceneLoader::Parse(*text, assetPath);
  if (!json) return nullptr;
  ReadContext ctx;
  try {
    const Json* className = json->is_object() && json->contains("class") ? &(*json)["class"] : nullptr;
    if (!className || !className->is_string()) ctx.Fail("a data asset needs a \"class\"");
    const ClassInfo* info = ClassRegistry::Find(className->get<std::string>());
    if (!info || info->kind != ClassKind::Asset || !info->createAsset)
      ctx.Fail("unknown asset class \"" + className->get<std::string>() + "\"");
    std::unique_ptr<Object> asset = info->createAsset();
    json->erase("class");
    codec_detail::ReadRecord(*info, info->fromObject(asset.get()), *json, ctx);
    return asset;
  } catch (const std::exception& error) {
    const auto* dataError = dynamic_cast<const DataError*>(&error);
    SceneLoader::ReportError(assetPath, dataError ? *dataError : DataError(ctx.Where(), error.what()));
    return nullptr;
  }
}

}  // namespace

AssetDatabase::AssetDatabase(Runtime&) {}

AssetDatabase::~AssetDatabase() = default;

std::map<std::string, AssetDatabase::Loader>& AssetDatabase::Loaders() {
  static std::map<std::string, Loader> loaders = [] {
    std::map<std::string, Loader> builtIn;
    builtIn[".asset.json"] = &LoadDataAsset;
    return builtIn;
  }();
  return loaders;
}

void AssetDatabase::AddLoader(std::string extension, Loader loader) { Loaders()[std::move(extension)] = std::move(loader); }

const std::vector<std::string>& AssetDatabase::Extensions() {
  static std::vector<std::string> extensions;
  extensions = {".object.json"};
  for (const auto& [extension, loader] : Loaders()) extensions.push_back(extension);
  return extensions;
}

Object* AssetDatabase::Load(std::string_view assetPath) {
  AssetDatabase& db = Runtime::Current().Service<AssetDatabase>();
  if (auto it = db.owned_.find(assetPath); it != db.owned_.end()) return it->second.get();
  if (auto it = db.loaded_.find(assetPath); it != db.loaded_.end() && it->second) return it->second.Get();
  return db.LoadNow(std::string(assetPath));
}

Object* AssetDatabase::LoadNow(const std::string& assetPath) {
  if (!IsSafeRelative(assetPath)) {
    Console::Error("asset path outside the content folder: \"" + assetPath + "\"");
    return nullptr;
  }
  const std::filesystem::path file = Application::dataPath() / assetPath;
  if (assetPath.ends_with(".object.json")) {
    auto text = ReadFileText(file);
    if (!text) {
      Console::Error("no asset file at \"" + assetPath + "\"");
      return nullptr;
    }
    auto json = SceneLoader::Parse(*text, assetPath);
    loading_.push_back(assetPath);
    GameObject* root = json ? SceneLoader::LoadTemplate(*json, assetPath) : nullptr;
    loading_.pop_back();
    if (!root) return nullptr;
    loaded_[assetPath] = Ref<Object>(root);
    paths_[Ref<Object>(root).Key()] = assetPath;
    return root;
  }
  for (const auto& [extension, loader] : Loaders()) {
    if (!assetPath.ends_with(extension)) continue;
    if (!std::filesystem::exists(file)) {
      Console::Error("no asset file at \"" + assetPath + "\"");
      return nullptr;
    }
    std::unique_ptr<Object> asset = loader(file, assetPath);
    if (!asset) return nullptr;
    Object* raw = asset.get();
    if (raw->name().empty()) raw->SetName(std::filesystem::path(assetPath).filename().string());
    paths_[Ref<Object>(raw).Key()] = assetPath;
    owned_[assetPath] = std::move(asset);
    return raw;
  }
  Console::Error("no loader for the asset \"" + assetPath + "\"");
  return nullptr;
}

bool AssetDatabase::IsLoading(std::string_view assetPath) {
  const AssetDatabase* db = Runtime::Current().FindService<AssetDatabase>();
  return db && std::find(db->loading_.begin(), db->loading_.end(), assetPath) != db->loading_.end();
}

std::string AssetDatabase::PathOf(const Object& asset) {
  const AssetDatabase* db = Runtime::Current().FindService<AssetDatabase>();
  if (!db) return {};
  auto it = db->paths_.find(Ref<Object>(const_cast<Object*>(&asset)).Key());
  return it == db->paths_.end() ? std::string() : it->second;
}

bool AssetDatabase::Exists(std::string_view assetPath) {
  if (!IsSafeRelative(assetPath)) return false;
  AssetDatabase& db = Runtime::Current().Service<AssetDatabase>();
  if (db.owned_.contains(assetPath) || db.loaded_.contains(assetPath)) return true;
  std::error_code error;
  return std::filesystem::is_regular_file(Application::dataPath() / assetPath, error);
}

void AssetDatabase::Add(std::string assetPath, std::unique_ptr<Object> asset) {
  AssetDatabase& db = Runtime::Current().Service<AssetDatabase>();
  db.paths_[Ref<Object>(asset.get()).Key()] = assetPath;
  db.owned_[std::move(assetPath)] = std::move(asset);
}

PLATFORM_CLASS(DataAsset, "DataAsset", Object)
