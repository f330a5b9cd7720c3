// Per-frame dispatch of behaviours' Update through the runtime, beside a plain
// loop of virtual calls over the same objects; Ref<T> access beside a pointer.

#include <vector>

#include <benchmark/benchmark.h>

#include "platform/console/Console.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace {

constexpr int kBehaviours = 10000;

// DoNotOptimize forces each increment to happen, so the compiler can't fold the loop of updates
// away.
struct Counter : Behaviour {
  int ticks = 0;
  void Update() override { benchmark::DoNotOptimize(++ticks); }
};

// The runtime is declared first so that it exists before the constructor creates objects, and it
// outlives the list of plain pointers, which own nothing. The constructor runs one Step, which
// keeps the first frame out of the timings.
struct World {
  Runtime runtime;
  std::vector<Counter*> counters;
  World() {
    Console::SetStandardOutput(false);
    for (int i = 0; i < kBehaviours; ++i) counters.push_back(&GameObject::Create("Unit").AddComponent<Counter>());
    runtime.Step();
  }
};

void BM_RuntimeFrame(benchmark::State& state) {
  World world;
  for (auto _ : state) world.runtime.Step();
  // Counts each Update as one item, so 10 iterations report 100,000 items and the benchmarks here
  // compare per object.
  state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_RuntimeFrame);

void BM_PlainVirtualLoop(benchmark::State& state) {
  World world;
  // Held as base pointers so that Update is called through Behaviour, as virtual dispatch.
  std::vector<Behaviour*> behaviours(world.counters.begin(), world.counters.end());
  for (auto _ : state)
    for (Behaviour* b : behaviours) b->Update();
  state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_PlainVirtualLoop);

void BM_RefAccess(benchmark::State& state) {
  World world;
  // The refs are built before timing starts, which leaves just the access through them to measure.
  std::vector<Ref<Counter>> refs(world.counters.begin(), world.counters.end());
  for (auto _ : state) {
    int sum = 0;
    for (const Ref<Counter>& ref : refs) sum += ref->ticks;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_RefAccess);

void BM_PointerAccess(benchmark::State& state) {
  World world;
  for (auto _ : state) {
    int sum = 0;
    for (const Counter* counter : world.counters) sum += counter->ticks;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_PointerAccess);

}  // namespace
