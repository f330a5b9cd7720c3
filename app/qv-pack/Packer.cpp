/*
 * Resolves a map against the content folders and builds the archives, manifest, path list and file
 * list in memory before writing them. Build runs Collect to fill assets_, reads each asset's
 * bytes, passes them to Dependencies for the archive graph, and packs only if that graph has no
 * cycle. Write calls Build first, so a PackError from the map or the content leaves the output
 * folder untouched. Sorted containers and explicit sorts keep the result independent of the order
 * in which the file system lists files.
 */
#include "app/qv-pack/Packer.h"

#include <algorithm>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "app/qv-pack/FileDigest.h"
#include "platform/assets/AssetBundleManifest.h"
#include "platform/assets/BundleFormat.h"
#include "platform/assets/BundleWriter.h"
#include "platform/util/FileContents.h"

namespace {

// Names both folder levels under the output folder and the manifest archive.
constexpr std::string_view kPlatform = "Android";
constexpr std::string_view kAssetPrefix = "asset:";
// Where packaged output may sit inside a content folder; never packed itself.
constexpr std::string_view kPackagedFolder = "packaged/";

// Looks at string values at any depth but not at object keys. The set drops repeats and gives a
// sorted order, so the first missing reference reported is the same in each run.
void CollectReferences(const nlohmann::json& json, std::set<std::string>& out) {
  if (json.is_string()) {
    const auto& text = json.get_ref<const std::string&>();
    if (text.starts_with(kAssetPrefix)) out.insert(text.substr(kAssetPrefix.size()));
  } else if (json.is_structured()) {
    for (const auto& item : json) CollectReferences(item, out);
  }
}

std::string ReplaceName(std::string path, const std::string& name) {
  // The search resumes after the inserted name, so a name that itself contains "{name}" isn't
  // expanded again and the loop ends. "Scenes/{name}" with "Level1" gives "Scenes/Level1".
  for (std::size_t at = path.find("{name}"); at != std::string::npos; at = path.find("{name}", at + name.size()))
    path.replace(at, 6, name);
  return path;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The bytes go to a ".part" file beside the target, which keeps the rename within one folder;
// until then the old file stays in place. The inner scope closes the stream, flushing it, before
// the rename.
void WriteFileAtomically(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  const auto temporary = file.string() + ".part";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw PackError("cannot write " + temporary);
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  if (error) throw PackError("cannot write " + file.string() + ": " + error.message());
}

}  // namespace

Packer::Packer(std::vector<std::filesystem::path> roots, PackMap map) : roots_(std::move(roots)), map_(std::move(map)) {}

std::vector<std::string> Packer::ContentFiles() const {
  std::map<std::string, std::filesystem::path> found;
  for (const auto& root : roots_) {
    std::error_code error;
    if (!std::filesystem::is_directory(root, error)) throw PackError("no content folder " + root.string());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root, error)) {
      if (!entry.is_regular_file()) continue;
      // Uses forward slashes on every platform, since patterns and asset references are compared
      // with this text.
      const std::string path = entry.path().lexically_relative(root).generic_string();
      if (path.starts_with(kPackagedFolder)) continue;
      // The same relative path under two roots is refused, as a content path must name one file.
      auto [it, added] = found.emplace(path, root);
      if (!added) throw PackError("\"" + path + "\" is in two content folders: " + it->second.string() + " and " + root.string());
    }
    // A folder that can't be opened leaves the iterator at its end and the loop empty, so the
    // error is looked at here.
    if (error) throw PackError("cannot list " + root.string() + ": " + error.message());
  }
  std::vector<std::string> files;
  for (const auto& [path, root] : found) files.push_back(path);
  return files;
}

// Returns the match from the first root that has the file, or an empty path when none does.
std::filesystem::path Packer::Locate(const std::string& contentPath) const {
  std::error_code error;
  for (const auto& root : roots_)
    if (std::filesystem::is_regular_file(root / contentPath, error)) return root / contentPath;
  return {};
}

// Appends to assets_, so Build clears it first. Content paths and logical paths must each be
// unique over the whole map, even within one bundle, and a rule that matches nothing stops the
// run.
void Packer::Collect() {
  const std::vector<std::string> files = ContentFiles();
  std::map<std::string, std::string> bundleOf;  // content path -> archive
  std::map<std::string, std::string> logical;   // logical path -> content path
  for (const PackBundle& bundle : map_.bundles) {
    const std::string archive = bundle.name + ".ab";
    for (const PackRule& rule : bundle.rules) {
      std::vector<std::string> matched;
      for (const std::string& file : files)
        if (MatchesPattern(rule.files, file)) matched.push_back(file);
      if (matched.empty())
        throw PackError(rule.files.find('*') == std::string::npos
                            ? "missing file \"" + rule.files + "\" (mapped into " + archive + ")"
                            : "\"" + rule.files + "\" (mapped into " + archive + ") matches no file");
      for (const std::string& file : matched) {
        if (auto [it, added] = bundleOf.emplace(file, archive); !added)
          throw PackError("\"" + file + "\" is mapped twice (into " + it->second + " and " + archive + ")");
        Asset asset{file, ReplaceName(rule.path, BundleFormat::AssetNameOf(file)), archive, Locate(file)};
        if (auto [it, added] = logical.emplace(asset.logicalPath, file); !added)
          throw PackError("the path \"" + asset.logicalPath + "\" is mapped twice (\"" + it->second + "\" and \"" +
                          file + "\")");
        assets_.push_back(std::move(asset));
      }
    }
  }
  std::sort(assets_.begin(), assets_.end(), [](const Asset& a, const Asset& b) { return a.contentPath < b.contentPath; });
}

std::map<std::string, std::vector<std::string>> Packer::Dependencies(
    std::map<std::string, std::vector<std::uint8_t>>& bytes) const {
  std::map<std::string, std::string> bundleOf;
  for (const Asset& asset : assets_) bundleOf[asset.contentPath] = asset.bundle;
  std::map<std::string, std::vector<std::string>> dependencies;
  // Gives each archive an entry even when it depends on nothing, so the graph made from this has a
  // node for it.
  for (const PackBundle& bundle : map_.bundles) dependencies[bundle.name + ".ab"];
  for (const Asset& asset : assets_) {
    if (!asset.contentPath.ends_with(".json")) continue;
    // The lookup relies on Build having read the bytes of every asset in assets_.
    const auto& content = bytes.at(asset.contentPath);
    const auto json = nlohmann::json::parse(content.begin(), content.end(), nullptr, false);
    if (json.is_discarded()) throw PackError("\"" + asset.contentPath + "\" is not valid JSON");
    std::set<std::string> references;
    CollectReferences(json, references);
    for (const std::string& reference : references) {
      auto it = bundleOf.find(reference);
      if (it == bundleOf.end()) {
        // The path check comes first, so a reference that fails it isn't looked up on disk.
        if (!BundleFormat::IsSafeRelativePath(reference) || Locate(reference).empty())
          throw PackError("\"" + asset.contentPath + "\" refers to the missing file \"" + reference + "\"");
        continue;  // stays a built-in resource of the content folder
      }
      // References within one archive add no edge. Several assets may add the same edge; Build
      // removes the repeats.
      if (it->second != asset.bundle) dependencies[asset.bundle].push_back(it->second);
    }
  }
  return dependencies;
}

std::vector<PackedFile> Packer::Build(std::string& fileList) {
  assets_.clear();
  Collect();
  std::map<std::string, std::vector<std::uint8_t>> bytes;
  for (const Asset& asset : assets_) {
    auto content = ReadFileBytes(asset.file);
    if (!content) throw PackError("cannot read " + asset.file.string());
    bytes[asset.contentPath] = std::move(*content);
  }
  AssetBundleManifest::Graph graph;
  for (auto& [bundle, dependencies] : Dependencies(bytes)) graph[bundle] = std::move(dependencies);
  for (auto& [bundle, dependencies] : graph) {
    // unique drops only neighbouring repeats, so the list is sorted first: b, a, b becomes a, b.
    std::sort(dependencies.begin(), dependencies.end());
    dependencies.erase(std::unique(dependencies.begin(), dependencies.end()), dependencies.end());
  }
  if (const std::string cycle = AssetBundleManifest::FindCycle(graph); !cycle.empty())
    throw PackError("dependency cycle between archives: " + cycle);
  auto manifest = AssetBundleManifest::Create(graph, "qv-pack");
  if (!manifest) throw PackError("cannot build the manifest");

  std::vector<PackedFile> files;
  std::string pathList;
  std::vector<const Asset*> byLogical;
  for (const Asset& asset : assets_) byLogical.push_back(&asset);
  std::sort(byLogical.begin(), byLogical.end(), [](auto* a, auto* b) { return a->logicalPath < b->logicalPath; });
  // Cuts the three characters of ".ab", so "stages.ab" is listed as "stages".
  for (const Asset* asset : byLogical)
    pathList += asset->logicalPath + " " + asset->bundle.substr(0, asset->bundle.size() - 3) + " " +
                BundleFormat::AssetNameOf(asset->contentPath) + "\n";
  // Writer failures become PackError, the one type that main catches.
  try {
    for (const PackBundle& bundle : map_.bundles) {
      std::vector<BundleEntry> entries;
      // assets_ is sorted by content path, so the entries are handed over in that order too.
      for (const Asset& asset : assets_)
        if (asset.bundle == bundle.name + ".ab") entries.push_back({asset.contentPath, bytes[asset.contentPath]});
      files.push_back({bundle.name + ".ab", BundleWriter::Write(bundle.name + ".ab", std::move(entries))});
    }
    files.push_back({std::string(kPlatform), BundleWriter::WriteManifest(std::string(kPlatform), *manifest)});
  } catch (const BundleWriteError& error) {
    throw PackError(error.what());
  }
  files.push_back({"pathlist.txt", Bytes(pathList)});
  std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.shortPath < b.shortPath; });
  fileList.clear();
  // filelist.txt isn't among the files, so it doesn't list itself.
  for (const PackedFile& file : files)
    fileList += file.shortPath + " " + file.shortPath + " " + Md5Hex(file.bytes) + " " +
                std::to_string(Crc32(file.bytes)) + " " + std::to_string(file.bytes.size()) + "\n";
  return files;
}

void Packer::Write(const std::filesystem::path& out) {
  std::string fileList;
  const std::vector<PackedFile> files = Build(fileList);
  const auto platform = out / kPlatform;
  const auto folder = platform / kPlatform;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw PackError("cannot create " + folder.string() + ": " + error.message());
  std::set<std::string> written;
  for (const PackedFile& file : files) {
    WriteFileAtomically(folder / file.shortPath, file.bytes);
    written.insert(file.shortPath);
  }
  // Archives of earlier runs that the map no longer names.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    // Only regular ".ab" files are removed; anything else in the folder stays.
    if (entry.is_regular_file() && name.ends_with(".ab") && !written.contains(name))
      std::filesystem::remove(entry.path(), error);
  }
  // Written last, once each file it lists has been put in place.
  WriteFileAtomically(platform / "filelist.txt", Bytes(fileList));
}
