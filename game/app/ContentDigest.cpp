/*
 * Collects the paths first and reads the files afterwards, since a directory walk has no fixed
 * order and the hash depends on order; digest is written only once every file has been read.
 */
#include "game/app/ContentDigest.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "game/app/Fnv1a.h"
#include "platform/util/FileContents.h"

namespace fs = std::filesystem;

bool ContentDigest(const fs::path& folder, std::uint64_t& digest, std::string& error) {
  std::error_code ec;
  std::vector<std::string> files;
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::follow_directory_symlink, ec), end;
       !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".json")
      files.push_back(it->path().lexically_relative(folder).generic_string());
  }
  if (ec) {
    error = "cannot read the content folder " + folder.string() + ": " + ec.message();
    return false;
  }
  std::sort(files.begin(), files.end());
  Fnv1a hash;
  for (const std::string& file : files) {
    const std::optional<std::string> bytes = ReadFileText(folder / file);
    if (!bytes) {
      error = "cannot read " + (folder / file).string();
      return false;
    }
    hash.Add(file);
    // The size marks where the content ends, so bytes cannot move between one file's content and
    // the next file's path and leave the hashed stream the same.
    hash.Add(std::uint64_t(bytes->size()));
    hash.Add(*bytes);
  }
  digest = hash.value();
  return true;
}
