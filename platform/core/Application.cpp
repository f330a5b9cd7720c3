/*
 * Holds the process-wide data, persistent and streaming paths, and forwards quitting to the
 * running runtime. Each path lives in a function-local static that gets its default on first use
 * and can be replaced by its setter.
 */
#include "platform/core/Application.h"

#include <cstdlib>

#include "platform/core/Runtime.h"

namespace {

std::filesystem::path& DataPath() {
  // FindAssets runs while this static is being initialised, so it must not call dataPath, as
  // FindPackaged does.
  static std::filesystem::path path = Application::FindAssets({});
  return path;
}

std::filesystem::path& PersistentPath() {
  static std::filesystem::path path = Application::DefaultPersistentDataPath();
  return path;
}

std::filesystem::path& StreamingPath() {
  static std::filesystem::path path;
  return path;
}

}  // namespace

const std::filesystem::path& Application::dataPath() { return DataPath(); }
const std::filesystem::path& Application::persistentDataPath() { return PersistentPath(); }
void Application::SetDataPath(std::filesystem::path path) { DataPath() = std::move(path); }
void Application::SetPersistentDataPath(std::filesystem::path path) { PersistentPath() = std::move(path); }
void Application::SetStreamingAssetsPath(std::filesystem::path path) { StreamingPath() = std::move(path); }

std::filesystem::path Application::streamingAssetsPath() {
  // Empty means not set; the default is worked out on each call and so follows later changes of
  // the data path.
  return StreamingPath().empty() ? dataPath() / "packaged" : StreamingPath();
}

std::filesystem::path Application::FindPackaged(const std::filesystem::path& executable) {
  std::error_code error;
  if (!executable.empty()) {
    auto beside = std::filesystem::weakly_canonical(executable, error).parent_path() / "packaged";
    if (std::filesystem::is_directory(beside, error)) return beside;
  }
  return dataPath() / "packaged";
}

std::filesystem::path Application::FindAssets(const std::filesystem::path& executable) {
  std::error_code error;
  if (!executable.empty()) {
    // Resolving symlinks first means a linked executable finds the folder beside the real file.
    // The error_code overloads make a missing path fall through to the next choice instead of
    // throwing.
    auto beside = std::filesystem::weakly_canonical(executable, error).parent_path() / "assets";
    if (std::filesystem::is_directory(beside, error)) return beside;
  }
  auto here = std::filesystem::current_path(error) / "assets";
  if (std::filesystem::is_directory(here, error)) return here;
  // Returned unchecked, so callers may get a folder that does not exist.
  return "assets";
}

std::filesystem::path Application::DefaultPersistentDataPath() {
  // An empty variable counts as unset, which avoids a path relative to the working directory.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "bastion";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "bastion";
  return std::filesystem::temp_directory_path() / "bastion";
}

void Application::Quit() {
  if (Runtime::Exists()) Runtime::Current().Quit();
}

bool Application::isPlaying() { return Runtime::Exists(); }
