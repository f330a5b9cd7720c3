// Loading 200 small assets by logical path through the resource system, beside
// reading the same bytes with plain file reads, in the same run.
//
//   BM_ResourcesCold: a first start on an empty data folder — the first-run
//     copy of the packaged archives, the manifest and path list, then the
//     200 loads until every handle is done.
//   BM_ResourcesWarm: the resource system is up and the archives are in the
//     data folder; the 200 paths are loaded from their archives (opened
//     afresh) until done, then given back.
//   BM_ResourcesWarmCached: the 200 paths are loaded already; each load joins
//     its done handle.
//   BM_PlainFileReads: the same 200 asset files read whole with std::ifstream.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourcePathConfig.h"
#include "framework/util/Md5.h"
#include "platform/assets/AssetBundleManifest.h"
#include "platform/assets/BundleWriter.h"
#include "platform/assets/TextAsset.h"
#include "platform/console/Console.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"

namespace {

constexpr int kAssets = 200;
constexpr int kArchives = 4;
constexpr std::size_t kAssetBytes = 256;

namespace fs = std::filesystem;

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

void WriteFile(const fs::path& file, const std::vector<std::uint8_t>& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string AssetName(int i) { return "Item" + std::to_string(1000 + i); }
std::string LogicalPath(int i) { return "Items/" + AssetName(i); }

// The packaged folder P (archives, manifest, path list, file list) and the
// same asset bytes as loose files for the plain reads.
struct Content {
  fs::path root = fs::temp_directory_path() / ("bastion-bench-resources-" + std::to_string(::getpid()));
  fs::path packaged = root / "P";
  fs::path loose = root / "loose";
  std::vector<fs::path> looseFiles;

  Content() {
    fs::remove_all(root);
    std::vector<std::vector<BundleEntry>> archives(kArchives);
    std::string pathList;
    for (int i = 0; i < kAssets; ++i) {
      std::vector<std::uint8_t> bytes(kAssetBytes, std::uint8_t('a' + i % 26));
      archives[std::size_t(i % kArchives)].push_back({"items/" + AssetName(i) + ".txt", bytes});
      pathList += LogicalPath(i) + " items" + std::to_string(i % kArchives) + " " + AssetName(i) + "\n";
      looseFiles.push_back(loose / (AssetName(i) + ".txt"));
      WriteFile(looseFiles.back(), bytes);
    }
    AssetBundleManifest::Graph graph;
    for (int a = 0; a < kArchives; ++a) graph["items" + std::to_string(a) + ".ab"] = {};
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    files.emplace_back("Android", BundleWriter::WriteManifest("Android", *AssetBundleManifest::Create(graph, "bench")));
    files.emplace_back("pathlist.txt", Bytes(pathList));
    for (int a = 0; a < kArchives; ++a) {
      const std::string name = "items" + std::to_string(a) + ".ab";
      files.emplace_back(name, BundleWriter::Write(name, archives[std::size_t(a)]));
    }
    std::string list;
    for (const auto& [shortPath, bytes] : files) {
      WriteFile(packaged / "Android" / "Android" / shortPath, bytes);
      list += shortPath + " " + shortPath + " " + Md5::GetMd5(bytes) + " 0 " + std::to_string(bytes.size()) + "\n";
    }
    WriteFile(packaged / "Android" / "filelist.txt", Bytes(list));
  }
  ~Content() { fs::remove_all(root); }
};

Content& TheContent() {
  static Content content;
  return content;
}

// A runtime whose resource system is up on a data folder of its own.
struct Started {
  explicit Started(const fs::path& data) {
    Application::SetPersistentDataPath(data);
    Application::SetStreamingAssetsPath(TheContent().packaged);
    QV::ResourcePathConfig::Reset();
    runtime = std::make_unique<Runtime>();
    bool ready = false;
    QV::ResourceManager::Instance().Init([&ready] { ready = true; }, nullptr);
    while (!ready) runtime->Step();
  }
  ~Started() {
    QV::ResourceManager::Destroy();
    runtime->Step();
    runtime.reset();
  }
  // Loads every path and steps frames until every handle is done.
  std::vector<TextAsset*> LoadAll() {
    std::vector<QV::Async*> handles;
    handles.reserve(kAssets);
    for (int i = 0; i < kAssets; ++i) handles.push_back(&QV::ResourceManager::Instance().Load<TextAsset>(LogicalPath(i)));
    for (bool done = false; !done;) {
      done = true;
      for (const QV::Async* handle : handles) done = done && handle->isDone();
      if (!done) {
        runtime->Step();
        ++frames;
        std::this_thread::yield();  // the archives open on worker threads
      }
    }
    std::vector<TextAsset*> assets;
    for (const QV::Async* handle : handles) assets.push_back(dynamic_cast<TextAsset*>(handle->_Current.Get()));
    return assets;
  }
  std::unique_ptr<Runtime> runtime;
  std::int64_t frames = 0;  // frames the loads took
};

void BM_ResourcesCold(benchmark::State& state) {
  Console::SetStandardOutput(false);
  const fs::path data = TheContent().root / "W-cold";
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(data);
    fs::create_directories(data);
    state.ResumeTiming();
    Started started(data);
    benchmark::DoNotOptimize(started.LoadAll());
  }
  state.SetItemsProcessed(state.iterations() * kAssets);
}
BENCHMARK(BM_ResourcesCold)->Unit(benchmark::kMillisecond);

void BM_ResourcesWarm(benchmark::State& state) {
  Console::SetStandardOutput(false);
  const fs::path data = TheContent().root / "W-warm";
  fs::create_directories(data);
  Started started(data);
  for (auto _ : state) {
    const std::vector<TextAsset*> assets = started.LoadAll();
    benchmark::DoNotOptimize(assets.data());
    if (assets.front() == nullptr) state.SkipWithError("an asset did not load");
    state.PauseTiming();
    for (TextAsset* asset : assets) QV::ResourceManager::Instance().Unload(asset);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kAssets);
  state.counters["frames"] = benchmark::Counter(double(started.frames) / double(state.iterations()));
}
BENCHMARK(BM_ResourcesWarm)->Unit(benchmark::kMillisecond);

// Every path already loaded: each load joins its done handle (one more user).
void BM_ResourcesWarmCached(benchmark::State& state) {
  Console::SetStandardOutput(false);
  const fs::path data = TheContent().root / "W-cached";
  fs::create_directories(data);
  Started started(data);
  const std::vector<TextAsset*> assets = started.LoadAll();
  for (auto _ : state) {
    for (int i = 0; i < kAssets; ++i) {
      QV::Async& handle = QV::ResourceManager::Instance().Load<TextAsset>(LogicalPath(i));
      benchmark::DoNotOptimize(handle._Current.Get());
    }
    state.PauseTiming();
    for (TextAsset* asset : assets) QV::ResourceManager::Instance().Unload(asset);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kAssets);
}
BENCHMARK(BM_ResourcesWarmCached)->Unit(benchmark::kMillisecond);

void BM_PlainFileReads(benchmark::State& state) {
  const std::vector<fs::path>& files = TheContent().looseFiles;
  for (auto _ : state) {
    std::size_t total = 0;
    for (const fs::path& file : files) {
      std::ifstream in(file, std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      total += bytes.size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations() * kAssets);
}
BENCHMARK(BM_PlainFileReads)->Unit(benchmark::kMillisecond);

}  // namespace
