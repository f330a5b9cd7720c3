#pragma once
// PackMap: which content goes into which bundle archive, read from a JSON map:
//
//   {"format": 1,
//    "bundles": [
//      {"name": "stages",                       archive "stages.ab"
//       "assets": [
//         {"files": "scenes/Level*.scene.json",  content files; "*" matches within the file name
//          "path": "Scenes/{name}"}]}]}          logical path; {name} is the asset name
//
// A literal file that does not exist, a pattern that matches nothing, a file
// or a logical path mapped twice, and unsafe names are errors (PackError).

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

class PackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PackRule {
  std::string files;
  std::string path;
};

struct PackBundle {
  std::string name;  // without ".ab"
  std::vector<PackRule> rules;
};

struct PackMap {
  std::vector<PackBundle> bundles;

  static PackMap Read(const std::filesystem::path& file);
  static PackMap Parse(const std::string& text, const std::string& source);
};

// Whether a content path matches a rule's pattern: folders literally, "*" in
// the file name matching any run of characters but "/".
bool MatchesPattern(std::string_view pattern, std::string_view contentPath);
