/*
 * Builds the folder paths from Application's data folders and keeps them, so later calls return
 * the same strings without asking again. Cached fills its three paths together on first use, while
 * the WWW path is kept on its own. Reset has both read anew at their next use.
 */
#include "framework/resources/ResourcePathConfig.h"

#include "framework/resources/PathUtils.h"
#include "platform/core/Application.h"

namespace QV {

namespace {

struct Folders {
  bool taken = false;
  std::string local;
  std::string localFileList;
  std::string streaming;
};

Folders& Cached() {
  static Folders folders;
  if (!folders.taken) {
    folders.local = Application::persistentDataPath().generic_string() + "/";
    folders.localFileList = folders.local + std::string(ResourcePathConfig::FILELIST_TXT);
    folders.streaming = Application::streamingAssetsPath().generic_string() + "/";
    folders.taken = true;
  }
  return folders;
}

}  // namespace

const std::string& ResourcePathConfig::LOCAL_ASSETBUNLE_ASSET_PATH() { return Cached().local; }

const std::string& ResourcePathConfig::LOCAL_FILELIST_TXT_PATH() { return Cached().localFileList; }

const std::string& ResourcePathConfig::LOCAL_STREAMING_ASSET_PATH() { return Cached().streaming; }

const std::string& ResourcePathConfig::WWW_STREAMING_ASSET_PATH() {
  if (_WWW_STREAMING_ASSET_PATH.empty())
    _WWW_STREAMING_ASSET_PATH = PathUtils::ToLinuxPath(Application::streamingAssetsPath().string() + "/");
  return _WWW_STREAMING_ASSET_PATH;
}

std::string ResourcePathConfig::GetDataFolder() {
  return Application::persistentDataPath().generic_string() + "/" + std::string(PlatformPath) + "/";
}

void ResourcePathConfig::Reset() {
  // Only the flag is cleared: the strings keep their old text until the next Cached call
  // overwrites them in place, which references handed out earlier then show.
  Cached().taken = false;
  _WWW_STREAMING_ASSET_PATH.clear();
}

}  // namespace QV
