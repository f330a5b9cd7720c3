#pragma once
// The one test for names read from outside (lists, archives, manifests, asset
// paths) that are joined to a folder: they must stay below it.

#include <string_view>

// True for a relative path of "/"-separated segments that stays below the
// folder it is joined to: not empty, not absolute, no ".", ".." or empty
// segment, no "\", no ":" (drive letters, schemes), no control character
// (0x00-0x1f, 0x7f).
[[nodiscard]] bool IsSafeRelativePath(std::string_view path);

// True for one safe segment: a file or asset name without folders.
[[nodiscard]] bool IsSafeFileName(std::string_view name);
