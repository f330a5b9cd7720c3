// Object pool and delay scheduler beside their baselines: ObjectPool New/Delete
// against plain new/delete, and a DelayManager update over 100,000 pending
// delays with a steady stream of new ones, counting heap allocations per frame.

#include <benchmark/benchmark.h>

#include <vector>

#include "bench/AllocationCounter.h"
#include "framework/delays/DelayManager.h"
#include "framework/log/AppTime.h"
#include "framework/pools/ObjectPool.h"

namespace {

class Item : public IPoolable {
 public:
  void OnCreate() override {}
  void OnNew() override { value = 0; }
  void OnDelete() override {}
  int value = 0;
};

void BM_ObjectPoolNewDelete(benchmark::State& state) {
  ObjectPool::Delete(ObjectPool::New<Item>());
  for (auto _ : state) {
    Item* item = ObjectPool::New<Item>();
    benchmark::DoNotOptimize(item);
    ObjectPool::Delete(item);
  }
}
BENCHMARK(BM_ObjectPoolNewDelete);

void BM_PlainNewDelete(benchmark::State& state) {
  for (auto _ : state) {
    Item* item = new Item();
    benchmark::DoNotOptimize(item);
    delete item;
  }
}
BENCHMARK(BM_PlainNewDelete);

// One frame of 1/60 s: the pending delays stay pending, while `stream` new
// delays a frame come due two frames later.
void BM_DelayManagerUpdate(benchmark::State& state) {
  const auto pending = static_cast<int>(state.range(0));
  const auto stream = static_cast<int>(state.range(1));
  DelayManager& manager = DelayManager::Instance();
  manager.ForceClearAll();
  AppTime::Clock clock;
  clock.deltaTime = 1.0f / 60;
  AppTime::Update(clock);
  int fired = 0;
  for (int i = 0; i < pending; ++i) manager.AddDelay(1e9f, [&fired] { ++fired; });
  // Warm up: fill the pool and the buffers.
  for (int frame = 0; frame < 10; ++frame) {
    for (int i = 0; i < stream; ++i) manager.AddDelay(2.0f / 60, [&fired] { ++fired; });
    manager.Update();
  }
  const long long before = bench::allocations.load();
  for (auto _ : state) {
    for (int i = 0; i < stream; ++i) manager.AddDelay(2.0f / 60, [&fired] { ++fired; });
    manager.Update();
  }
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::allocations.load() - before), benchmark::Counter::kAvgIterations);
  state.counters["fired/frame"] = benchmark::Counter(fired, benchmark::Counter::kAvgIterations);
  manager.ForceClearAll();
}
BENCHMARK(BM_DelayManagerUpdate)->Args({100000, 50})->Unit(benchmark::kMicrosecond);

// The baseline: one pass over the same number of pointers, copying the live ones.
void BM_FlatWalkBaseline(benchmark::State& state) {
  const auto pending = static_cast<std::size_t>(state.range(0));
  std::vector<Item*> live(pending, nullptr);
  std::vector<Item> items(pending);
  for (std::size_t i = 0; i < pending; ++i) live[i] = &items[i];
  std::vector<Item*> next;
  next.reserve(pending);
  for (auto _ : state) {
    next.clear();
    for (Item* item : live) {
      if (item->value >= 0) next.push_back(item);
    }
    std::swap(live, next);
    benchmark::DoNotOptimize(live.data());
  }
}
BENCHMARK(BM_FlatWalkBaseline)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
