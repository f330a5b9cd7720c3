// A hostile path list (pathlist.txt) read by the resource manager from the
// data folder: reading never fails, every lookup finds its path's last line,
// and no entry the lookup accepts names an archive outside the platform
// folder or an asset name with folders in it.
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/resources/PathUtils.h"
#include "framework/resources/ResourceLookup.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourcePathConfig.h"
#include "fuzz/FuzzRuntime.h"
#include "fuzz/FuzzTarget.h"
#include "platform/core/Application.h"

namespace {

namespace fs = std::filesystem;

// Whether `name` joined to the platform folder names something strictly inside it.
bool StaysInside(const fs::path& folder, const std::string& name) {
  const fs::path relative = (folder / name).lexically_normal().lexically_relative(folder.lexically_normal());
  return !relative.empty() && *relative.begin() != ".." && *relative.begin() != "." &&
         relative.string().find('\\') == std::string::npos;
}

}  // namespace

FUZZ_TARGET(path_list) {
  FuzzRuntime runtime;
  static const fs::path folder = [] {
    const fs::path made = FuzzRuntime::Content() / "data";
    fs::create_directories(made / "Android");
    return made;
  }();
  Application::SetPersistentDataPath(folder);
  QV::ResourcePathConfig::Reset();
  std::ofstream(folder / "Android" / "pathlist.txt", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  QV::ResourcePathInfo& info = QV::ResourceManager::Instance().resourcePathInfo;
  info.Init();
  const fs::path platform = QV::ResourcePathConfig::GetDataFolder();
  for (const auto& [path, cached] : info.pathCaches) {
    FUZZ_CHECK(cached.path == path);
    QV::ResourcePath entry;
    if (!QV::ResourceLookup::Find(path, entry)) continue;
    FUZZ_CHECK(entry.path == path && entry.assetbunleName == cached.assetbunleName);
    FUZZ_CHECK(StaysInside(platform, entry.assetbunleName + std::string(QV::ResourcePathConfig::AB_EXT)));
    FUZZ_CHECK(PathUtils::IsSafeFileName(entry.assetName) && entry.assetName.find('/') == std::string::npos);
  }
  return 0;
}
