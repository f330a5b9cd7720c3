/*
 * Builds a new Runtime for each fuzz input over one temporary folder shared by the whole process.
 * The first constructor call creates that folder through Content and seeds it, while later calls
 * only build a runtime. Files added through Write stay on disk after the runtime is gone.
 */
#include "fuzz/FuzzRuntime.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "fuzz/FuzzTarget.h"
#include "platform/core/Application.h"

namespace {

void WriteText(const std::string& assetPath, const std::string& text) {
  FuzzRuntime::Write(assetPath, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

std::filesystem::path MakeContent() {
  // The process id keeps fuzzers running side by side in separate folders; process 4242 uses
  // "bastion-fuzz-4242".
  const auto folder = std::filesystem::temp_directory_path() / ("bastion-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  std::atexit([] {
    std::error_code error;
    std::filesystem::remove_all(FuzzRuntime::Content(), error);
  });
  return folder;
}

}  // namespace

const std::filesystem::path& FuzzRuntime::Content() {
  static const std::filesystem::path content = MakeContent();
  return content;
}

void FuzzRuntime::Write(const std::string& assetPath, std::span<const std::uint8_t> bytes) {
  const auto file = Content() / assetPath;
  // An output stream does not create missing folders, so "templates/Unit.object.json" needs
  // "templates" made first.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

FuzzRuntime::FuzzRuntime() {
  QuietConsole();
  // The static initialiser runs once, so a seed file replaced through Write is not restored for
  // later inputs.
  static const bool seeded = [] {
    WriteText("templates/Unit.object.json",
              R"({"name": "Unit", "tag": "Enemy", "children": [{"name": "Hp", "position": [0, 2, 0]}]})");
    WriteText("tuning/Profile.asset.json", R"({"class": "GameProfile", "LevelCount": 3})");
    return true;
  }();
  (void)seeded;
  Application::SetDataPath(Content());
  RuntimeOptions options;
  options.assetsFolder = Content();
  runtime_ = std::make_unique<Runtime>(options);
}

FuzzRuntime::~FuzzRuntime() { runtime_.reset(); }
