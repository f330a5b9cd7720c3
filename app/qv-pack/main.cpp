// qv-pack CONTENT_DIR OUT_DIR --map bundles.json [--content EXTRA_DIR]...
// Packages content into bundle archives, the manifest archive, the path list
// and the file list (see Packer.h). Exits 1 with one message on any error,
// 2 on a wrong command line.

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/qv-pack/Packer.h"

namespace {

int Usage() {
  std::fputs("usage: qv-pack CONTENT_DIR OUT_DIR --map bundles.json [--content EXTRA_DIR]...\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::filesystem::path> roots;
  std::vector<std::filesystem::path> positional;
  std::filesystem::path map;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if ((arg == "--map" || arg == "--content") && i + 1 < argc) {
      (arg == "--map" ? map : roots.emplace_back()) = argv[++i];
    } else if (arg.starts_with("--")) {
      return Usage();
    } else {
      positional.emplace_back(arg);
    }
  }
  if (positional.size() != 2 || map.empty()) return Usage();
  roots.insert(roots.begin(), positional[0]);
  try {
    Packer packer(roots, PackMap::Read(map));
    packer.Write(positional[1]);
  } catch (const PackError& error) {
    std::fprintf(stderr, "qv-pack: %s\n", error.what());
    return 1;
  }
  return 0;
}
