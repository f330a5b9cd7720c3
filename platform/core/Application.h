#pragma once
// Application-wide settings and requests: where content and writable data live,
// and an orderly quit.

#include <filesystem>

class Application {
 public:
  // The content folder ("assets"), holding scenes, templates and resources.
  static const std::filesystem::path& dataPath();
  // The packaged data folder (bundle archives and their lists): the one set,
  // else <content>/packaged.
  static std::filesystem::path streamingAssetsPath();
  // The writable data folder: --data-dir, else $XDG_DATA_HOME/bastion, else
  // ~/.local/share/bastion.
  static const std::filesystem::path& persistentDataPath();

  static void SetDataPath(std::filesystem::path path);
  static void SetPersistentDataPath(std::filesystem::path path);
  // An empty path goes back to <content>/packaged.
  static void SetStreamingAssetsPath(std::filesystem::path path);
  // The assets folder next to the executable or in the working folder, else "assets".
  static std::filesystem::path FindAssets(const std::filesystem::path& executable);
  static std::filesystem::path DefaultPersistentDataPath();
  // The packaged folder next to the executable when there is one, else
  // <content>/packaged.
  static std::filesystem::path FindPackaged(const std::filesystem::path& executable);

  // Asks the runtime for an orderly quit (OnApplicationQuit, settings saved).
  static void Quit();
  static bool isPlaying();
};
