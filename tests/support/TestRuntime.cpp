/*
 * Gives a test its own temporary folders, builds a runtime over them and removes them afterwards.
 */
#include "tests/support/TestRuntime.h"

#include <atomic>
#include <fstream>
#include <random>

#include <unistd.h>

#include "platform/core/Application.h"

TempFolder::TempFolder() {
  static std::atomic<int> counter{0};
  std::random_device random;
  // The process id separates concurrent test programs, the counter separates folders within one.
  path_ = std::filesystem::temp_directory_path() /
          ("bastion-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
           std::to_string(random()));
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  // With an error code, a failed removal doesn't throw out of the destructor.
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}

RuntimeTest::RuntimeTest() {
  Application::SetDataPath(content.path());
  RuntimeOptions options;
  options.assetsFolder = content.path();
  options.dataFolder = data.path();
  runtime = std::make_unique<Runtime>(options);
}

// Ends the runtime while the console capture and both folders still exist.
RuntimeTest::~RuntimeTest() { runtime.reset(); }

std::filesystem::path RuntimeTest::WriteAsset(const std::string& assetPath, const std::string& text) {
  const auto file = content.path() / assetPath;
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
  return file;
}
