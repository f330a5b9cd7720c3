// The first-run copy over hostile file lists: the input is the packaged list,
// a NUL, then the local list. The copy must finish, and nothing outside the
// writable data folder may be written (the packaged folder and a folder
// beside both stay as they were), nor anything in the data folder but its
// file list and files below its platform folder.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "framework/resources/ResourcePathConfig.h"
#include "framework/resources/ResourceUnzip.h"
#include "framework/util/Md5.h"
#include "fuzz/FuzzRuntime.h"
#include "fuzz/FuzzTarget.h"
#include "platform/core/Application.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));
}

// Every file below the folder with its size (the sandbox holds small files only).
std::map<std::string, std::uintmax_t> Files(const fs::path& folder) {
  std::map<std::string, std::uintmax_t> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (!entry.is_directory()) files[entry.path().lexically_relative(folder).generic_string()] = entry.file_size();
  return files;
}

// <root>/P the packaged folder with three files the lists may name, <root>/W
// the data folder, <root>/outside a folder hostile names may try to reach.
const fs::path& Root() {
  static const fs::path root = [] {
    const fs::path made = FuzzRuntime::Content() / "copy";
    WriteFile(made / "P" / "Android" / "Android" / "a.ab", "archive a");
    WriteFile(made / "P" / "Android" / "Android" / "ui" / "b.ab", "archive b");
    WriteFile(made / "P" / "Android" / "Android" / "pathlist.txt", "UI/A a A\n");
    WriteFile(made / "P" / "Android" / "secret.ab", "beside the platform folder");
    WriteFile(made / "outside" / "secret.ab", "outside");
    return made;
  }();
  return root;
}

}  // namespace

FUZZ_TARGET(first_run_copy) {
  FuzzRuntime runtime;
  FuzzInput input(data, size);
  const fs::path& root = Root();
  fs::remove_all(root / "W");
  fs::create_directories(root / "W");
  WriteFile(root / "P" / "Android" / "filelist.txt", input.TakeText());
  WriteFile(root / "W" / "filelist.txt", input.RestText());
  const auto packaged = Files(root / "P");
  const auto outside = Files(root / "outside");
  Application::SetPersistentDataPath(root / "W");
  Application::SetStreamingAssetsPath(root / "P");
  QV::ResourcePathConfig::Reset();

  bool done = false;
  QV::ResourceUnzip::Instance().Init([&done] { done = true; }, nullptr);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done && std::chrono::steady_clock::now() < deadline) {
    runtime.Get().Step();
    if (!done) std::this_thread::sleep_for(std::chrono::microseconds(50));
  }
  FUZZ_CHECK(done);
  FUZZ_CHECK(Files(root / "P") == packaged);
  FUZZ_CHECK(Files(root / "outside") == outside);
  for (const auto& entry : fs::directory_iterator(root))
    FUZZ_CHECK(entry.path().filename() == "P" || entry.path().filename() == "W" || entry.path().filename() == "outside");
  for (const auto& entry : fs::directory_iterator(root / "W"))
    FUZZ_CHECK(entry.path().filename() == "filelist.txt" || entry.path().filename() == "Android");
  Application::SetStreamingAssetsPath({});
  return 0;
}
