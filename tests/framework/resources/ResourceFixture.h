#pragma once
// A headless runtime whose writable data folder is <root>/W and packaged data
// folder <root>/P, so that a test sees every file the resource system writes;
// helpers package files, run the first-run copy and read the lists.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TestRuntime.h"

struct PackagedFile {
  std::string shortPath;
  std::vector<std::uint8_t> bytes;
};

class ResourceFixture : public RuntimeTest {
 protected:
  ResourceFixture();
  ~ResourceFixture() override;

  [[nodiscard]] std::filesystem::path Root() const { return data.path(); }
  [[nodiscard]] std::filesystem::path W() const { return Root() / "W"; }
  [[nodiscard]] std::filesystem::path P() const { return Root() / "P"; }

  // The file-list line of a file: "shortPath stem md5 crc32 size".
  static std::string ListLine(const PackagedFile& file);
  // Writes the files under P/Android/Android and the packaged list naming
  // them in order; extraLines (whole lines) follow them in the list.
  void Package(const std::vector<PackagedFile>& files, const std::string& extraLines = "");
  static std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

  // Runs the first-run copy to its end (false if it does not end).
  bool RunCopy();
  // Destroys the runtime and makes a new one on the same folders, as a new start would.
  void Restart();
  // Runs frames until done() (false if it never is).
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 20000);

  // Writes an archive (with its prefix) as W/Android/<name>, as the copy would.
  void WriteBundle(const std::string& name, std::vector<std::pair<std::string, std::string>> entries) const;
  static std::vector<std::uint8_t> BundleBytes(const std::string& name,
                                               const std::vector<std::pair<std::string, std::string>>& entries);
  // Writes the manifest archive W/Android/Android from direct dependencies.
  void WriteManifest(const std::map<std::string, std::vector<std::string>, std::less<>>& direct) const;
  // Writes W/Android/pathlist.txt.
  void WritePathList(const std::string& text) const;
  // An object template file with one root object.
  static std::string Template(const std::string& name) { return R"({"name": ")" + name + R"("})"; }
  // A scene file with one root object.
  static std::string SceneFile(const std::string& rootName) {
    return R"({"objects": [{"name": ")" + rootName + R"("}]})";
  }
  // A 2 x 2 PNG image.
  static std::string Png();

  using Entries = std::vector<std::pair<std::string, std::string>>;  // content path, file text
  using Graph = std::map<std::string, std::vector<std::string>, std::less<>>;
  // Packages archives, their manifest and a path list as the packer would.
  void PackageBundles(const std::vector<std::pair<std::string, Entries>>& bundles, const Graph& direct,
                      const std::string& pathList);
  // Runs ResourceManager::Init to its callback (false if it never comes).
  bool InitResources();

  [[nodiscard]] std::string LocalList() const;
  void WriteLocalList(const std::string& text) const;
  // Every file below Root(), relative, sorted.
  [[nodiscard]] std::vector<std::string> Tree() const;

  std::vector<std::pair<float, std::string>> progress;
  int completions = 0;
};
