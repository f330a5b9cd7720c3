// The file list (filelist.txt) as read line by line by the first-run copy:
// every entry that parses writes back (ToString) as a line that parses to the
// same entry, the working map keeps one entry per shortPath, and a shortPath
// the copy accepts never leaves the platform folder when joined to it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "framework/resources/ListText.h"
#include "framework/resources/PathUtils.h"
#include "framework/resources/ResourceAb.h"
#include "framework/resources/ResourceAbMap.h"
#include "fuzz/FuzzTarget.h"

namespace {

// Whether `name` joined to a folder names something strictly inside it.
bool StaysInside(const std::string& name) {
  const std::filesystem::path folder = "/data/Android";
  const std::filesystem::path joined = (folder / name).lexically_normal();
  const std::filesystem::path relative = joined.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != ".." && *relative.begin() != "." &&
         relative.string().find('\\') == std::string::npos;
}

bool SameEntry(const QV::ResourceAb& a, const QV::ResourceAb& b) {
  return a.shortPath == b.shortPath && a.name == b.name && a.md5 == b.md5 && a.crc32 == b.crc32 &&
         a.size == b.size;
}

}  // namespace

FUZZ_TARGET(resource_lists) {
  QuietConsole();
  const std::string text(reinterpret_cast<const char*>(data), size);
  QV::ResourceAbMap map;
  std::size_t parsed = 0;
  for (std::string_view line : ListText::SplitLines(text)) {
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
    const std::optional<QV::ResourceAb> entry = QV::ResourceAb::Parse(line);
    if (!entry) continue;
    ++parsed;
    const std::optional<QV::ResourceAb> again = QV::ResourceAb::Parse(entry->ToString());
    FUZZ_CHECK(again && SameEntry(*entry, *again));
    if (PathUtils::IsSafeRelativePath(entry->shortPath)) FUZZ_CHECK(StaysInside(entry->shortPath));
    map.Put(*entry);
    FUZZ_CHECK(map.Find(entry->shortPath) != nullptr && map.Find(entry->shortPath)->md5 == entry->md5);
  }
  FUZZ_CHECK(map.size() <= parsed);
  return 0;
}
