#pragma once
// Stand-in for an editor-only lister of project asset paths: there is no
// editor here, so it lists nothing.

#include <string>
#include <vector>

namespace QV {

class ResourceEditorAssets {
 public:
  static void Init() {}
  [[nodiscard]] static std::vector<std::string> GetAssetPath(const std::string& path) {
    (void)path;
    return {};
  }
};

}  // namespace QV
