// Replays corpora through the fuzz targets without libFuzzer:
//   fuzz_replay TARGET PATH...   (each PATH a file or a folder of inputs)
// Any crash, sanitizer report or failed property stops it; otherwise it prints
// how many inputs ran and exits 0.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"

std::map<std::string, FuzzFunction>& FuzzTargets();

namespace {

int RunFile(FuzzFunction function, const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A copy of just the input's size, so reads past its end are caught.
  std::vector<std::uint8_t> input(bytes.begin(), bytes.end());
  function(input.empty() ? nullptr : input.data(), input.size());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: fuzz_replay TARGET PATH...\n");
    return 2;
  }
  const auto target = FuzzTargets().find(argv[1]);
  if (target == FuzzTargets().end()) {
    std::fprintf(stderr, "fuzz_replay: no target \"%s\"\n", argv[1]);
    return 2;
  }
  int count = 0;
  for (int i = 2; i < argc; ++i) {
    const std::filesystem::path path(argv[i]);
    if (!std::filesystem::is_directory(path)) {
      count += RunFile(target->second, path);
      continue;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
      if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files) count += RunFile(target->second, file);
  }
  std::printf("fuzz_replay %s: %d inputs, no failure\n", argv[1], count);
  return count > 0 ? 0 : 1;
}
