#pragma once
// A headless runtime over a content folder of its own, made afresh for each
// input so nothing one input loads is seen by the next. The folder is made
// once per process, holds a few files the inputs may refer to
// ("templates/Unit.object.json", "tuning/Profile.asset.json") and is removed
// at exit.

#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "platform/core/Runtime.h"

class FuzzRuntime {
 public:
  FuzzRuntime();
  ~FuzzRuntime();
  FuzzRuntime(const FuzzRuntime&) = delete;
  FuzzRuntime& operator=(const FuzzRuntime&) = delete;

  // Writes bytes to the content file at assetPath.
  static void Write(const std::string& assetPath, std::span<const std::uint8_t> bytes);
  static const std::filesystem::path& Content();
  Runtime& Get() { return *runtime_; }

 private:
  std::unique_ptr<Runtime> runtime_;
};
