#include "framework/resources/PathUtils.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/util/SafePath.h"

void PathUtils::MakeSureDirectoryExist(std::string_view path) {
  const std::string unified = ToLinuxPath(path);
  std::size_t cut = unified.find('/');
  if (cut == std::string::npos) return;  // fewer than two pieces
  while (cut != std::string::npos) {
    const std::size_t next = unified.find('/', cut + 1);
    const std::string prefix = unified.substr(0, next);
    std::error_code error;
    if (!std::filesystem::exists(prefix, error)) std::filesystem::create_directories(prefix, error);
    cut = next;
  }
}

std::string PathUtils::ToLinuxPath(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

bool PathUtils::IsSafeRelativePath(std::string_view path) { return ::IsSafeRelativePath(path); }

bool PathUtils::IsSafeFileName(std::string_view name) { return ::IsSafeFileName(name); }
