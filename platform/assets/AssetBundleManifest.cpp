/*
 * Reads a graph of archives and their dependencies from JSON, checks it and answers queries about
 * it. A loader registered for ".manifest" passes the bytes to Parse, which collects the direct
 * dependencies and hands them to Create. Create refuses unknown names and cycles, then works out
 * each archive's complete dependency list once, so the getters are plain lookups. Any error yields
 * a console message and null, never a partly filled manifest.
 */
#include "platform/assets/AssetBundleManifest.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/console/Console.h"
#include "platform/core/AssetDatabase.h"
#include "platform/core/ClassRegistry.h"

namespace {

// Views the bytes as text without copying them; the length is passed along, so no terminating zero
// is needed.
std::unique_ptr<Object> LoadManifestAsset(std::span<const std::uint8_t> bytes, const std::string& assetPath) {
  return AssetBundleManifest::Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                    assetPath);
}

// The variable exists so that its initialiser registers the loader during static initialisation;
// its value is not used.
[[maybe_unused]] const bool manifestLoaderAdded = [] {
  AssetDatabase::AddLoader(".manifest", &LoadManifestAsset);
  return true;
}();

// Chains of dependencies longer than this are refused: the walk below is
// recursive, and a hostile manifest must not exhaust the stack.
constexpr std::size_t kMaxChain = 512;

// Depth first, dependencies before dependants. `path` holds the archives being
// visited, so meeting one of them again is a cycle, which it describes.
bool Visit(const AssetBundleManifest::Graph& graph, const std::string& bundle, std::vector<std::string>& path,
           std::set<std::string>& done, std::vector<std::string>& order, std::string& cycle) {
  // Also keeps order free of duplicates. If A needs B and C, and both need D, the result is D, B,
  // C, A with D listed once.
  if (done.contains(bundle)) return true;
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] != bundle) continue;
    // Starts at the first meeting, not at the root: with path a, b, c and b reached again, the
    // text is "b -> c -> b".
    for (std::size_t j = i; j < path.size(); ++j) cycle += path[j] + " -> ";
    cycle += bundle;
    return false;
  }
  if (path.size() >= kMaxChain) {
    cycle = "(or a chain of more than " + std::to_string(kMaxChain) + " archives) through " + bundle;
    return false;
  }
  path.push_back(bundle);
  // The find result is used unchecked, so every dependency must itself be a key of the graph.
  // Create and FindCycle verify that before they call Visit.
  for (const std::string& dependency : graph.find(bundle)->second)
    if (!Visit(graph, dependency, path, done, order, cycle)) return false;
  path.pop_back();
  done.insert(bundle);
  // Added only after all its dependencies, which puts them ahead of it in order.
  order.push_back(bundle);
  return true;
}

}  // namespace

// Takes the graph by value because it sorts the lists in place and finally moves the graph into
// the manifest. A dependency listed twice is kept once.
std::unique_ptr<AssetBundleManifest> AssetBundleManifest::Create(Graph direct, const std::string& source) {
  for (auto& [bundle, dependencies] : direct) {
    std::sort(dependencies.begin(), dependencies.end());
    dependencies.erase(std::unique(dependencies.begin(), dependencies.end()), dependencies.end());
    for (const std::string& dependency : dependencies) {
      if (!direct.contains(dependency)) {
        Console::Error("AssetBundleManifest " + source + ": \"" + bundle + "\" depends on the unknown archive \"" +
                       dependency + "\"");
        return nullptr;
      }
    }
  }
  auto manifest = std::make_unique<AssetBundleManifest>();
  manifest->SetName("AssetBundleManifest");
  for (const auto& [bundle, dependencies] : direct) {
    std::vector<std::string> path;
    // done and order start fresh for each archive, since its list must name all of its
    // dependencies, including those already visited for another archive.
    std::set<std::string> done;
    std::vector<std::string> order;
    std::string cycle;
    if (!Visit(direct, bundle, path, done, order, cycle)) {
      Console::Error("AssetBundleManifest " + source + ": dependency cycle " + cycle);
      return nullptr;
    }
    order.pop_back();  // the archive itself comes last
    manifest->all_[bundle] = std::move(order);
  }
  manifest->direct_ = std::move(direct);
  return manifest;
}

std::string AssetBundleManifest::FindCycle(const Graph& direct) {
  // Shared by all the walks below, unlike in Create: only a cycle matters here, so an archive
  // found clear once need not be walked again.
  std::set<std::string> done;
  for (const auto& [bundle, dependencies] : direct) {
    for (const std::string& dependency : dependencies)
      if (!direct.contains(dependency)) return "";  // not a cycle; Create reports it
  }
  for (const auto& [bundle, dependencies] : direct) {
    std::vector<std::string> path;
    std::vector<std::string> order;
    std::string cycle;
    if (!Visit(direct, bundle, path, done, order, cycle)) return cycle;
  }
  return "";
}

std::unique_ptr<AssetBundleManifest> AssetBundleManifest::Parse(std::string_view text, const std::string& source) {
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so ends in the error below.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object() || !json.contains("bundles") || !json["bundles"].is_array()) {
    Console::Error("AssetBundleManifest " + source + ": not a manifest (expected {\"bundles\": [...]})");
    return nullptr;
  }
  Graph direct;
  for (const auto& entry : json["bundles"]) {
    // Each test guards the next, so a field is looked up only in an object that contains it.
    const bool named = entry.is_object() && entry.contains("name") && entry["name"].is_string();
    const bool listed = named && entry.contains("dependencies") && entry["dependencies"].is_array();
    if (!listed) {
      Console::Error("AssetBundleManifest " + source + ": every bundle needs a \"name\" and \"dependencies\"");
      return nullptr;
    }
    // Creates the key even when the dependency list is empty, which is what makes the archive
    // known to Create. A name that appears twice gets both lists merged.
    std::vector<std::string>& dependencies = direct[entry["name"].get<std::string>()];
    for (const auto& dependency : entry["dependencies"]) {
      if (!dependency.is_string()) {
        Console::Error("AssetBundleManifest " + source + ": a dependency is not a name");
        return nullptr;
      }
      dependencies.push_back(dependency.get<std::string>());
    }
  }
  return Create(std::move(direct), source);
}

std::string AssetBundleManifest::ToJson() const {
  // ordered_json writes keys in insertion order, so the name stays ahead of the dependencies.
  nlohmann::ordered_json bundles = nlohmann::ordered_json::array();
  for (const auto& [bundle, dependencies] : direct_)
    bundles.push_back(nlohmann::ordered_json{{"name", bundle}, {"dependencies", dependencies}});
  nlohmann::ordered_json json;
  json["format"] = 1;
  json["bundles"] = std::move(bundles);
  return json.dump(1) + "\n";
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> names;
  for (const auto& [bundle, dependencies] : direct_) names.push_back(bundle);
  return names;
}

// An unknown archive gives an empty list, the same as one without dependencies.
std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundle) const {
  auto it = direct_.find(bundle);
  return it == direct_.end() ? std::vector<std::string>{} : it->second;
}

// Dependencies come before the archives that need them, and the archive itself is left out: if a
// needs b and b needs c, the list for a is c, b.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundle) const {
  auto it = all_.find(bundle);
  return it == all_.end() ? std::vector<std::string>{} : it->second;
}

PLATFORM_CLASS(AssetBundleManifest, "AssetBundleManifest", Object)
