// The cost of one balance run: a whole game of level 5 played headless by the
// autoplay (start-up, the later start level, the drawn path, the battle to
// its end), beside the start-up alone (the runtime, the game scene and the
// game's modules, with nothing played). games/s is per core: a sweep of R
// runs on J cores takes about R / (J x games/s) seconds, plus the start of
// each game process.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "game/app/Autoplay.h"
#include "game/app/GameModules.h"
#include "game/app/LevelStart.h"
#include "platform/console/Console.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/math/Random.h"

namespace {

constexpr int kLevel = 5;

std::unique_ptr<Runtime> StartGame(unsigned seed) {
  const std::filesystem::path assets = std::filesystem::path(BASTION_SOURCE_DIR) / "assets";
  Application::SetDataPath(assets);
  Random::InitState(seed);
  RuntimeOptions options;
  options.assetsFolder = assets;  // no data folder: the settings stay in memory
  auto runtime = std::make_unique<Runtime>(options);
  SceneManager::LoadScene("Game");
  GameModules::Start();
  return runtime;
}

void BM_StartUpOnly(benchmark::State& state) {
  const ConsoleCapture quiet;
  unsigned seed = 1;
  for (auto _ : state) {
    auto runtime = StartGame(seed++);
    runtime->Step();
    benchmark::DoNotOptimize(runtime->frameCount());
  }
  state.counters["games/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_StartUpOnly)->Unit(benchmark::kMillisecond);

void BM_PlayLevel5(benchmark::State& state) {
  const ConsoleCapture quiet;
  unsigned seed = 1;
  int won = 0;
  for (auto _ : state) {
    auto runtime = StartGame(seed++);
    const LevelStart start(*runtime, kLevel);
    Autoplay autoplay(*runtime);
    if (!autoplay.Run(1, [&won](const Autoplay::LevelResult& r) { won += r.won; })) {
      state.SkipWithError(autoplay.error().c_str());
      break;
    }
  }
  state.counters["games/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["won"] = double(won) / double(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_PlayLevel5)->Unit(benchmark::kMillisecond);

}  // namespace
