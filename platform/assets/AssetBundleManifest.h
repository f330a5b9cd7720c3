#pragma once
// AssetBundleManifest: which bundle archives each archive depends on. Stored as
// the asset "AssetBundleManifest" of the manifest archive; names include ".ab".
//
// Text form (".manifest", JSON):
//   {"format": 1, "bundles": [{"name": "t.ab", "dependencies": ["a.ab", "b.ab"]}, ...]}
// with only the direct dependencies; the indirect ones are derived. A manifest
// naming an unknown archive, or with a dependency cycle, does not load.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"

class AssetBundleManifest : public Object {
 public:
  using Graph = std::map<std::string, std::vector<std::string>, std::less<>>;

  // A manifest from bundles and their direct dependencies; nullptr (with a
  // console error naming `source`) for an unknown name or a cycle.
  static std::unique_ptr<AssetBundleManifest> Create(Graph direct, const std::string& source);
  // The first dependency cycle ("a.ab -> b.ab -> a.ab"), or "" when there is none.
  static std::string FindCycle(const Graph& direct);
  static std::unique_ptr<AssetBundleManifest> Parse(std::string_view text, const std::string& source);
  // The text form; the same manifest gives the same bytes.
  [[nodiscard]] std::string ToJson() const;

  // Every archive, sorted by name.
  [[nodiscard]] std::vector<std::string> GetAllAssetBundles() const;
  // The direct dependencies, sorted; empty for an unknown name.
  [[nodiscard]] std::vector<std::string> GetDirectDependencies(std::string_view bundle) const;
  // Direct and indirect dependencies, each once, every archive after the ones
  // it depends on (depth first over sorted names); empty for an unknown name.
  [[nodiscard]] std::vector<std::string> GetAllDependencies(std::string_view bundle) const;

 private:
  Graph direct_;
  Graph all_;
};
