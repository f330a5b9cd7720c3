/*
 * Converts between a line of the path list and its three fields, with ListText doing the
 * splitting.
 */
#include "framework/resources/ResourcePath.h"

#include <vector>

#include "framework/log/Log.h"
#include "framework/resources/ListText.h"

namespace QV {

std::optional<ResourcePath> ResourcePath::Parse(std::string_view str) {
  if (str.empty()) return std::nullopt;
  const std::vector<std::string_view> fields = ListText::SplitFields(str);
  if (fields.size() < 3) {
    // A line of spaces is as empty as an empty one.
    if (!fields.empty()) Log::Error(std::string("can't parse ResourcePath:").append(str));
    return std::nullopt;
  }
  // The fields are views into str, so they are copied to let the entry outlive the list's text.
  return ResourcePath{std::string(fields[0]), std::string(fields[1]), std::string(fields[2])};
}

std::string ResourcePath::ToString() const {
  return path + sp + assetbunleName + sp + assetName;
}

}  // namespace QV
