#pragma once
// One line of the path list (pathlist.txt): "path assetbunleName assetName".
// path is the logical resource path callers ask for; assetbunleName names the
// archive without ".ab"; assetName is the asset inside it.

#include <optional>
#include <string>
#include <string_view>

namespace QV {

class ResourcePath {
 public:
  std::string path;
  std::string assetbunleName;
  std::string assetName;

  static constexpr char sp = ' ';

  // The entry of a line; nothing for an empty line and, after the error
  // "can't parse ResourcePath:" + line, for one of fewer than three fields.
  // Later fields are ignored.
  [[nodiscard]] static std::optional<ResourcePath> Parse(std::string_view str);
  // The three fields joined by single spaces.
  [[nodiscard]] std::string ToString() const;
};

}  // namespace QV
