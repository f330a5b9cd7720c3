/*
 * Creates folder chains and checks names piece by piece; both name checks rest on IsSafePiece.
 */
#include "framework/resources/PathUtils.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace {

bool IsSafePiece(std::string_view piece) {
  if (piece.empty() || piece == "." || piece == "..") return false;
  return std::none_of(piece.begin(), piece.end(), [](char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // control characters, refusing UTF-8 names. The "/" test matters for IsSafeFileName, since the
    // path check has already split there.
    return c == '\\' || c == ':' || c == '/' || static_cast<unsigned char>(c) < 0x20;
  });
}

}  // namespace

void PathUtils::MakeSureDirectoryExist(std::string_view path) {
  const std::string unified = ToLinuxPath(path);
  std::size_t cut = unified.find('/');
  if (cut == std::string::npos) return;  // fewer than two pieces
  while (cut != std::string::npos) {
    const std::size_t next = unified.find('/', cut + 1);
    // For the last piece next is npos, so the prefix is the whole path.
    const std::string prefix = unified.substr(0, next);
    std::error_code error;
    // Failures go into error and are not reported to the caller.
    if (!std::filesystem::exists(prefix, error)) std::filesystem::create_directories(prefix, error);
    cut = next;
  }
}

std::string PathUtils::ToLinuxPath(std::string_view path) {
  std::string out(path);
  std::replace(out.begin(), out.end(), '\\', '/');
  return out;
}

bool PathUtils::IsSafeRelativePath(std::string_view path) {
  if (path.empty()) return false;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find('/', start);
    // An empty piece fails, which refuses "/a", "a//b" and "a/".
    if (!IsSafePiece(path.substr(start, end - start))) return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

bool PathUtils::IsSafeFileName(std::string_view name) { return IsSafePiece(name); }
