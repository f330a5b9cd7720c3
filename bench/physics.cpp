// One physics sub-step of moving spheres among static trigger boxes, beside a
// brute-force test of every pair of the same colliders. The step runs at
// 1,000 to 20,000 spheres at a constant density, to show how it grows.
// Also a ray query, which refreshes every shape first, beside a ray tested
// against shapes computed beforehand.

#include <cmath>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/console/Console.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeContact.h"
#include "platform/physics/SphereCollider.h"

namespace {

constexpr int kTriggers = 50;
constexpr float kSpheresPerCubicUnit = 0.02f;
constexpr float kStep = 0.02f;

struct Field {
  Runtime runtime;
  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;

  explicit Field(int spheres) {
    Console::SetStandardOutput(false);
    const float side = std::cbrt(float(spheres) / kSpheresPerCubicUnit);
    std::mt19937 random(7);
    std::uniform_real_distribution<float> where(0, side), speed(-0.5f, 0.5f);
    for (int i = 0; i < spheres; ++i) {
      GameObject& go = GameObject::Create("Sphere");
      go.transform().SetPosition({where(random), where(random), where(random)});
      auto& body = go.AddComponent<Rigidbody>();
      body.useGravity = false;
      body.velocity = {speed(random), speed(random), speed(random)};
      bodies.push_back(&body);
      colliders.push_back(&go.AddComponent<SphereCollider>());
    }
    for (int i = 0; i < kTriggers; ++i) {
      GameObject& go = GameObject::Create("Trigger");
      go.transform().SetPosition({where(random), where(random), where(random)});
      auto& box = go.AddComponent<BoxCollider>();
      box.size = {3, 3, 3};
      box.isTrigger = true;
      colliders.push_back(&box);
    }
  }
  PhysicsWorld& world() { return runtime.Service<PhysicsWorld>(); }
  // Sends every sphere back the way it came, so the field keeps its density.
  void Reverse() {
    for (Rigidbody* body : bodies) body->velocity = -body->velocity;
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  Field field(int(state.range(0)));
  PhysicsWorld& world = field.world();
  int steps = 0;
  for (auto _ : state) {
    world.Simulate(kStep);
    if (++steps % 200 == 0) {
      state.PauseTiming();
      field.Reverse();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PhysicsStep)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMicrosecond);

// The baseline: the same shapes, every pair's bounds compared and the
// overlapping ones measured, with nothing moved and nothing reported.
void BM_BruteForcePairs(benchmark::State& state) {
  Field field(int(state.range(0)));
  std::vector<WorldShape> shapes;
  std::vector<Aabb> bounds;
  for (Collider* c : field.colliders) {
    shapes.push_back(c->worldShape());
    bounds.push_back(shapes.back().Bounds());
  }
  for (auto _ : state) {
    int touching = 0;
    for (std::size_t i = 0; i < shapes.size(); ++i)
      for (std::size_t j = i + 1; j < shapes.size(); ++j)
        if (bounds[i].Overlaps(bounds[j]) && FindContact(shapes[i], shapes[j]).depth > 0) ++touching;
    benchmark::DoNotOptimize(touching);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BruteForcePairs)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_Raycast(benchmark::State& state) {
  Field field(int(state.range(0)));
  const Ray ray({0, 0, 0}, {1, 1, 1});
  for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast(ray, Mathf::Infinity, Physics::AllLayers));
}
BENCHMARK(BM_Raycast)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_RaycastPrecomputedShapes(benchmark::State& state) {
  Field field(int(state.range(0)));
  std::vector<WorldShape> shapes;
  for (Collider* c : field.colliders) shapes.push_back(c->worldShape());
  const Ray ray({0, 0, 0}, {1, 1, 1});
  for (auto _ : state) {
    float best = Mathf::Infinity, distance;
    Vector3 normal;
    for (const WorldShape& shape : shapes)
      if (RaycastShape(shape, ray, best, distance, normal)) best = distance;
    benchmark::DoNotOptimize(best);
  }
}
BENCHMARK(BM_RaycastPrecomputedShapes)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
