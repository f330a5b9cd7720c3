#pragma once
// Every folder and file name of the resource system.
//
// W is the writable data folder (Application::persistentDataPath), P the
// packaged one (Application::streamingAssetsPath):
//   W/filelist.txt               the local file list
//   W/Android/<shortPath>        the copy of each listed file (archives,
//                                the manifest archive "Android", pathlist.txt)
//   W/Android/Config/<name>      configuration files
//   P/Android/filelist.txt       the packaged file list
//   P/Android/Android/<shortPath> the packaged copy of each listed file
// The folders are taken from Application when first used and then kept;
// Reset() forgets them, for an application (or a test) that moves its folders.
// Main thread only.

#include <string>
#include <string_view>

namespace QV {

class ResourcePathConfig {
 public:
  static constexpr std::string_view FILELIST_TXT = "filelist.txt";
  static constexpr std::string_view PATHLIST_TXT = "pathlist.txt";
  // Name of the platform folder in both data folders.
  static constexpr std::string_view PlatformPath = "Android";
  // Extension of bundle archive files.
  static constexpr std::string_view AB_EXT = ".ab";
  // The project folder whose assets go into archives; informational only.
  static constexpr std::string_view RESOURCE_AB_PATH = "Assets/ResourcesAb/";

  // The writable data folder followed by "/".
  static const std::string& LOCAL_ASSETBUNLE_ASSET_PATH();
  // LOCAL_ASSETBUNLE_ASSET_PATH followed by FILELIST_TXT.
  static const std::string& LOCAL_FILELIST_TXT_PATH();
  // The packaged data folder followed by "/".
  static const std::string& LOCAL_STREAMING_ASSET_PATH();

  // Empty until WWW_STREAMING_ASSET_PATH is first read.
  static inline std::string _WWW_STREAMING_ASSET_PATH;
  // The packaged data folder followed by "/", with "/" separators: the base
  // of the addresses read through the HTTP client (a local file address).
  static const std::string& WWW_STREAMING_ASSET_PATH();

  [[nodiscard]] static std::string_view GetPlatformPath() { return PlatformPath; }
  // W + "/" + PlatformPath + "/", computed on every call.
  [[nodiscard]] static std::string GetDataFolder();

  // Forgets the folders taken from Application.
  static void Reset();
};

}  // namespace QV
