// The settings file (prefs.sqlite) as found on disk: opening a damaged one
// moves it aside, and the store still reads and saves.
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "fuzz/FuzzTarget.h"
#include "platform/storage/Prefs.h"

FUZZ_TARGET(settings) {
  QuietConsole();
  // Made once per process and named by process id, so fuzzers running side by side don't overwrite
  // each other's store.
  static const std::filesystem::path folder = [] {
    auto made = std::filesystem::temp_directory_path() / ("bastion-fuzz-prefs-" + std::to_string(::getpid()));
    std::filesystem::create_directories(made);
    // std::atexit takes a plain function pointer, so the lambda can't capture the path and builds
    // it again.
    std::atexit([] {
      std::error_code error;
      std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                                      ("bastion-fuzz-prefs-" + std::to_string(::getpid())),
                                  error);
    });
    return made;
  }();
  // A log left by the previous input could otherwise be applied to the new file.
  std::filesystem::remove(folder / "prefs.sqlite-wal");
  std::filesystem::remove(folder / "prefs.sqlite-shm");
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // Open reads them.
  std::ofstream(folder / "prefs.sqlite", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  Prefs::Open(folder);
  (void)Prefs::GetInt("level");
  (void)Prefs::GetFloat("volume");
  (void)Prefs::GetString("data");
  Prefs::SetInt("level", 2);
  Prefs::Save();
  Prefs::Close();
  Prefs::DeleteAll();
  return 0;
}
