#pragma once
// Fixture for tests that need scene objects: a headless runtime with a fixed
// 1/60 s step, a temporary data folder and a captured console.

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "platform/console/Console.h"
#include "platform/core/Runtime.h"

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class RuntimeTest : public ::testing::Test {
 protected:
  RuntimeTest();
  ~RuntimeTest() override;

  // Writes text to a file under the temporary content folder and returns its path.
  std::filesystem::path WriteAsset(const std::string& assetPath, const std::string& text);
  // Number of console errors so far containing needle.
  int Errors(std::string_view needle = {}) const { return console.Count(LogChannel::Error, needle); }

  TempFolder data;
  TempFolder content;
  ConsoleCapture console;
  std::unique_ptr<Runtime> runtime;
};
