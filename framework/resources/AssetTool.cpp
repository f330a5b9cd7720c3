/*
 * Ties each clone made by LoadInstantiate to one use of its template, and reads configuration
 * files as bytes or text. LoadInstantiate records the clone's id in instCache; Destroy removes
 * that record and gives the use back to ResourceManager, and Clear does so for all records at
 * once. LoadConfigText decodes what LoadConfig returns.
 */
#include "framework/resources/AssetTool.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "framework/resources/PathUtils.h"
#include "framework/resources/ResourcePathConfig.h"
#include "framework/util/Utf16.h"
#include "platform/core/Instantiate.h"
#include "platform/util/FileContents.h"

namespace {

// Gives back the template of a recorded clone, by the clone's id.
void GiveBack(int cloneId) {
  const auto it = AssetTool::instCache.find(cloneId);
  if (it == AssetTool::instCache.end()) return;
  const Ref<GameObject> source = it->second;
  AssetTool::instCache.erase(it);
  if (source) QV::ResourceManager::Instance().Unload(source.Get());
}

std::string SwapPairs(std::string_view bytes) {
  std::string out(bytes);
  // The bytes 00 41 become 41 00; an odd last byte stays in place.
  for (std::size_t i = 0; i + 1 < out.size(); i += 2) std::swap(out[i], out[i + 1]);
  return out;
}

}  // namespace

void AssetTool::LoadInstantiate(const std::string& path, std::function<void(GameObject*)> complete) {
  QV::ResourceManager::Instance().Load<GameObject>(path, [complete = std::move(complete)](GameObject* source) {
    GameObject* clone = nullptr;
    if (source) {
      clone = &Instantiate(*source);
      // Recorded before complete runs, so a callback that destroys the clone already finds its
      // template.
      instCache.insert_or_assign(clone->GetInstanceID(), Ref<GameObject>(source));
    }
    if (complete) complete(clone);
  });
}

GameObject& AssetTool::Clone(const GameObject& srcObj) { return Instantiate(srcObj); }

// For a Ref<GameObject> this overload wins over the header's template, which would give nothing
// back.
void AssetTool::Destroy(Ref<GameObject>& srcObj) {
  Destroy(srcObj.Get());
  srcObj.Reset();
}

void AssetTool::Destroy(GameObject* srcObj) {
  if (srcObj == nullptr) return;
  // Read before Object::Destroy, so the object is not touched afterwards.
  const int id = srcObj->GetInstanceID();
  Object::Destroy(srcObj);
  GiveBack(id);
}

void AssetTool::Clear() {
  const auto recorded = std::move(instCache);
  // A moved-from map has unspecified contents, so it is emptied explicitly; a clone destroyed
  // later then finds no record and does not give its template back twice.
  instCache.clear();
  for (const auto& [clone, source] : recorded)
    if (source) QV::ResourceManager::Instance().Unload(source.Get());
}

std::vector<std::uint8_t> AssetTool::LoadConfig(const std::string& cfg) {
  if (!PathUtils::IsSafeRelativePath(cfg))
    throw std::invalid_argument("refused a configuration name outside the Config folder: " + cfg);
  const std::string file = QV::ResourcePathConfig::GetDataFolder() + "Config/" + cfg;
  std::optional<std::vector<std::uint8_t>> bytes = ReadFileBytes(file);
  if (!bytes)
    throw std::filesystem::filesystem_error("can't read the configuration file", file,
                                            std::make_error_code(std::errc::no_such_file_or_directory));
  return std::move(*bytes);
}

std::string AssetTool::LoadConfigText(const std::string& cfg) {
  const std::vector<std::uint8_t> bytes = LoadConfig(cfg);
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.starts_with("\xEF\xBB\xBF")) return std::string(text.substr(3));
  // UTF-16 that does not convert gives an empty text, not an exception.
  if (text.starts_with("\xFF\xFE")) return Utf16::FromUtf16LE(text.substr(2)).value_or("");
  if (text.starts_with("\xFE\xFF")) return Utf16::FromUtf16LE(SwapPairs(text.substr(2))).value_or("");
  return std::string(text);
}
