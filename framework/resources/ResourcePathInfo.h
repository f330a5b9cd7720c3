#pragma once
// The path list: which archive and asset each logical resource path names.
// Filled once the first-run copy has put W/Android/pathlist.txt in place.

#include <string>
#include <unordered_map>

#include "framework/resources/ResourcePath.h"

namespace QV {

class ResourcePathInfo {
 public:
  std::unordered_map<std::string, ResourcePath> pathCaches;

  // (Re)reads W/Android/pathlist.txt; a missing file leaves the list empty,
  // without a message. A later line of the same path wins.
  void Init();
  // Exact, case-sensitive lookup.
  bool TryGetResourcePath(const std::string& path, ResourcePath& resourcePath) const;
};

}  // namespace QV
