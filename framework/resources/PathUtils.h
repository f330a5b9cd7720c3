#pragma once
// Small path operations of the resource system, and the test that keeps names
// read from lists and archives inside the folder they are meant for.

#include <string>
#include <string_view>

class PathUtils {
 public:
  // Creates the folders of a "/"- or "\"-separated path from its second
  // piece on ("a\b\c": a/b, then a/b/c, each with any missing parent); a
  // path of one piece creates nothing. Callers pass a file's folder part.
  static void MakeSureDirectoryExist(std::string_view path);
  // Every "\" becomes "/".
  [[nodiscard]] static std::string ToLinuxPath(std::string_view path);

  // True for a relative path of "/"-separated pieces that stays below the
  // folder it is joined to: not empty, not absolute, no "." or ".." or empty
  // piece, no "\", no ":" (drive letters, schemes), no control characters.
  [[nodiscard]] static bool IsSafeRelativePath(std::string_view path);
  // True for one safe piece (a file or asset name without folders).
  [[nodiscard]] static bool IsSafeFileName(std::string_view name);
};
