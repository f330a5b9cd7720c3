#pragma once
// One line of a file list (filelist.txt): "shortPath name md5 crc32 size",
// crc32 an unsigned 32-bit and size a signed 64-bit decimal. shortPath is the
// file's path below the platform folder and the entry's key; the other fields
// are only compared, to decide whether a packaged file must be copied again.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace QV {

class ResourceAb {
 public:
  std::string fullPath;  // not filled by the framework
  std::string shortPath;
  std::string md5;       // lowercase hexadecimal, compared as text
  std::int64_t size = 0;
  std::uint32_t crc32 = 0;
  std::string name;
  bool needCopy = false;  // set by the first-run copy; not part of the text

  static constexpr char sp = ' ';
  // The one text builder ToString fills: main thread only.
  static inline std::string sb;

  // The entry of a line; nothing for an empty line (no message) or, after the
  // error "can't parse ResourcesAb:" + line, for one with fewer than five
  // fields or a number that does not parse or fit. Later fields are ignored.
  [[nodiscard]] static std::optional<ResourceAb> Parse(std::string_view str);
  // The five fields joined by single spaces.
  [[nodiscard]] std::string ToString() const;
};

}  // namespace QV
