/*
 * Turns the JSON map text into checked bundles and rules, and decides whether a content path fits
 * a rule's pattern. Read loads the text and hands it to Parse, which throws PackError at the first
 * problem, so a caller gets a complete map or none. Parse looks only at the text; whether a
 * pattern matches an existing file is left to Packer, which lists the content.
 */
#include "app/qv-pack/PackMap.h"

#include <nlohmann/json.hpp>

#include "platform/assets/BundleFormat.h"
#include "platform/util/FileContents.h"

namespace {

// Splits at the first star, then tries the rest of the pattern at each position after the head,
// the end included, so a star can match nothing. "Level*.json" fits "Level12.json" once the search
// reaches ".json".
bool MatchName(std::string_view pattern, std::string_view name) {
  const std::size_t star = pattern.find('*');
  if (star == std::string_view::npos) return pattern == name;
  const std::string_view head = pattern.substr(0, star);
  const std::string_view rest = pattern.substr(star + 1);
  if (!name.starts_with(head)) return false;
  for (std::size_t at = head.size(); at <= name.size(); ++at)
    if (MatchName(rest, name.substr(at))) return true;
  return false;
}

std::string Text(const nlohmann::json& json, const char* key, const std::string& where) {
  if (!json.is_object() || !json.contains(key) || !json[key].is_string())
    throw PackError(where + ": needs the text \"" + key + "\"");
  return json[key].get<std::string>();
}

}  // namespace

bool MatchesPattern(std::string_view pattern, std::string_view contentPath) {
  const std::size_t patternSlash = pattern.rfind('/');
  const std::size_t pathSlash = contentPath.rfind('/');
  const std::string_view patternFolder = patternSlash == std::string_view::npos ? "" : pattern.substr(0, patternSlash);
  const std::string_view pathFolder = pathSlash == std::string_view::npos ? "" : contentPath.substr(0, pathSlash);
  if (patternFolder != pathFolder) return false;
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole string counts as the
  // file name.
  return MatchName(pattern.substr(patternSlash + 1), contentPath.substr(pathSlash + 1));
}

PackMap PackMap::Read(const std::filesystem::path& file) {
  auto text = ReadFileText(file);
  if (!text) throw PackError("cannot read the map " + file.string());
  return Parse(*text, file.string());
}

PackMap PackMap::Parse(const std::string& text, const std::string& source) {
  // With exceptions off, malformed text gives a discarded value, which is no object and so meets
  // the same error.
  const auto json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object() || !json.contains("bundles") || !json["bundles"].is_array())
    throw PackError(source + ": expected {\"format\": 1, \"bundles\": [...]}");
  PackMap map;
  for (const auto& bundleJson : json["bundles"]) {
    PackBundle bundle{Text(bundleJson, "name", source + ": a bundle"), {}};
    const std::string where = source + ": bundle \"" + bundle.name + "\"";
    // The lists written later separate fields with spaces and the archives share one folder, so a
    // name may hold neither a space nor a slash.
    if (!BundleFormat::IsSafeRelativePath(bundle.name) || bundle.name.find('/') != std::string::npos ||
        bundle.name.find(' ') != std::string::npos || bundle.name == "Android" || bundle.name == "pathlist")
      throw PackError(where + ": not a usable archive name");
    for (const PackBundle& other : map.bundles)
      if (other.name == bundle.name) throw PackError(where + " is named twice");
    if (!bundleJson.contains("assets") || !bundleJson["assets"].is_array())
      throw PackError(where + ": needs an \"assets\" list");
    for (const auto& rule : bundleJson["assets"]) {
      PackRule parsed{Text(rule, "files", where), Text(rule, "path", where)};
      const std::size_t star = parsed.files.find('*');
      const std::size_t slash = parsed.files.rfind('/');
      const bool starInFolder = star != std::string::npos && slash != std::string::npos && star < slash;
      if (!BundleFormat::IsSafeRelativePath(parsed.files) || starInFolder)
        throw PackError(where + ": refused files \"" + parsed.files +
                        "\" (it would leave the content folder, or has \"*\" in a folder)");
      if (parsed.path.empty() || parsed.path.find(' ') != std::string::npos)
        throw PackError(where + ": the logical path \"" + parsed.path + "\" is empty or has a space");
      bundle.rules.push_back(std::move(parsed));
    }
    map.bundles.push_back(std::move(bundle));
  }
  return map;
}
