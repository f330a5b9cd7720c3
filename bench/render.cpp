// The renderer beside its baselines: SceneCollector over a 1,000-unit battle
// (three meshes and an animator per unit) against a flat loop computing the
// same world matrices; CanvasCollector over 2,000 health-bar images against a
// flat loop reading their corners; the health-bar manager placing 2,000 bars
// against a loop projecting each bar's point through the camera on its own;
// and a whole frame of a 1,000- and a 2,000-unit battle with its bars drawn
// by OpenGL (shadows on, as the renderer's setting defaults) in a 540 x 960
// window (needs a display, e.g. xvfb-run -a) against the same frame headless.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <glm/mat4x4.hpp>

#include "game/units/Damage.h"
#include "game/units/Health.h"
#include "game/units/UIHpManager.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/console/Console.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/math/Random.h"
#include "platform/render/CanvasCollector.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/GlRenderer.h"
#include "platform/render/RenderService.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderMath.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/SceneCollector.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/window/WindowHost.h"

namespace {

constexpr int kUnits = 1000;

MeshRenderer& AddMesh(GameObject& go, PrimitiveType shape) {
  MeshRenderer& mesh = go.AddComponent<MeshRenderer>();
  mesh.shape = shape;
  return mesh;
}

// A battle: a camera above the field and units with a body, a head and a weapon.
void BuildBattle(int units = kUnits) {
  GameObject& camera = GameObject::Create("Main Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({0, 30, -29});
  camera.transform().SetEulerAngles({55, 0, 0});
  camera.AddComponent<Camera>();
  for (int i = 0; i < units; ++i) {
    GameObject& body = GameObject::Create("Unit");
    body.transform().SetPosition({Random::Range(-9.0f, 9.0f), 0.5f, Random::Range(-2.0f, 30.0f)});
    AddMesh(body, PrimitiveType::Capsule);
    body.AddComponent<Animator>().SetBool("IsRun", i % 2 == 0);
    for (PrimitiveType part : {PrimitiveType::Sphere, PrimitiveType::Cube}) {
      GameObject& child = GameObject::Create("Part");
      child.transform().SetParent(&body.transform(), false);
      child.transform().SetLocalPosition({0.3f, 1.2f, 0.2f});
      AddMesh(child, part);
    }
  }
}

void BM_SceneCollector(benchmark::State& state) {
  ConsoleCapture quiet;
  Runtime runtime;
  BuildBattle();
  runtime.Step();
  SceneCollector collector;
  RenderFrame frame;
  frame.width = 540;
  frame.height = 960;
  for (auto _ : state) {
    collector.Collect(runtime, frame);
    benchmark::DoNotOptimize(frame.passes.data());
  }
  state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(BM_SceneCollector)->Unit(benchmark::kMicrosecond);

void BM_WorldMatricesBaseline(benchmark::State& state) {
  ConsoleCapture quiet;
  Runtime runtime;
  BuildBattle();
  runtime.Step();
  const auto& renderers = runtime.Service<RenderRegistry>().meshRenderers();
  std::vector<glm::mat4> matrices(renderers.size());
  for (auto _ : state) {
    for (std::size_t i = 0; i < renderers.size(); ++i) matrices[i] = RenderMath::WorldMatrix(renderers[i]->transform());
    benchmark::DoNotOptimize(matrices.data());
  }
  state.SetItemsProcessed(state.iterations() * kUnits);
}
BENCHMARK(BM_WorldMatricesBaseline)->Unit(benchmark::kMicrosecond);

std::vector<Image*> BuildBars(int count) {
  GameObject& root = GameObject::Create("Canvas");
  root.AddComponent<Canvas>();
  std::vector<Image*> images;
  for (int i = 0; i < count; ++i) {
    GameObject& bar = GameObject::Create("Bar");
    RectTransform& rect = bar.AddComponent<RectTransform>();
    rect.SetParent(&root.transform(), false);
    rect.SetSizeDelta({60, 10});
    rect.SetAnchoredPosition({Random::Range(-500.0f, 500.0f), Random::Range(-900.0f, 900.0f)});
    Image& image = bar.AddComponent<Image>();
    image.type = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Horizontal;
    image.fillAmount = 0.7f;
    images.push_back(&image);
  }
  return images;
}

void BM_CanvasCollector(benchmark::State& state) {
  ConsoleCapture quiet;
  Runtime runtime;
  BuildBars(2 * kUnits);
  runtime.Step();
  FontAtlas atlas;
  CanvasCollector collector(atlas);
  UiDrawList list;
  for (auto _ : state) {
    collector.Collect(runtime, list);
    benchmark::DoNotOptimize(list.vertices.data());
  }
}
BENCHMARK(BM_CanvasCollector)->Unit(benchmark::kMicrosecond);

void BM_CornersBaseline(benchmark::State& state) {
  ConsoleCapture quiet;
  Runtime runtime;
  const std::vector<Image*> images = BuildBars(2 * kUnits);
  runtime.Step();
  float sum = 0;
  for (auto _ : state) {
    for (Image* image : images) sum += image->rectTransform().GetWorldCorners()[2].x;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_CornersBaseline)->Unit(benchmark::kMicrosecond);

// A unit with hit points and an "Hp" point its bar follows.
class BenchUnit final : public Damage {
 public:
  void Info() override {}
  void Damege_atk(GameObject*, int) override {}
};

// 2,000 units on the field, each with a bar from the manager.
UIHpManager& BuildBarredUnits() {
  GameObject& camera = GameObject::Create("Main Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({0, 30, -29});
  camera.transform().SetEulerAngles({55, 0, 0});
  camera.AddComponent<Camera>();
  GameObject& canvas = GameObject::Create("Canvas");
  canvas.AddComponent<Canvas>();
  GameObject& bar = GameObject::Create("Bar");
  bar.AddComponent<RectTransform>().SetSizeDelta({60, 10});
  bar.AddComponent<Image>();
  GameObject& fill = GameObject::Create("HP");
  fill.AddComponent<RectTransform>().SetParent(&bar.transform(), false);
  fill.AddComponent<Image>();
  bar.SetActive(false);
  GameObject& holder = GameObject::Create("HpBars");
  holder.AddComponent<RectTransform>().SetParent(&canvas.transform(), false);
  UIHpManager& manager = holder.AddComponent<UIHpManager>();
  manager.HpTemplate = bar;
  manager.canvasRect = &RectTransform::Of(canvas);
  for (int i = 0; i < 2 * kUnits; ++i) {
    GameObject& body = GameObject::Create("Unit");
    body.transform().SetPosition({Random::Range(-9.0f, 9.0f), 0.5f, Random::Range(-2.0f, 30.0f)});
    GameObject& point = GameObject::Create("Hp");
    point.transform().SetParent(&body.transform(), false);
    point.transform().SetLocalPosition({0, 2, 0});
    BenchUnit& unit = body.AddComponent<BenchUnit>();
    unit.Hp = 100;
    unit.CurrHp = 70;
    unit.HpUIRoot = point;
    manager.SetHpObj(unit, i % 2 ? NpcType::enmey : NpcType::player);
  }
  return manager;
}

void BM_HealthBars(benchmark::State& state) {
  ConsoleCapture quiet;
  Runtime runtime;
  UIHpManager& manager = BuildBarredUnits();
  runtime.Step();
  for (auto _ : state) manager.m_Update();
  state.SetItemsProcessed(state.iterations() * 2 * kUnits);
}
BENCHMARK(BM_HealthBars)->Unit(benchmark::kMicrosecond);

// Each bar on its own: the camera's projection of its point and the screen
// and canvas sizes looked up per bar.
void BM_HealthBarsPerBarProjectionBaseline(benchmark::State& state) {
  ConsoleCapture quiet;
  Runtime runtime;
  UIHpManager& manager = BuildBarredUnits();
  runtime.Step();
  for (auto _ : state)
    for (const Ref<Health>& bar : manager.useList) {
      const Vector2 at =
          Health::WorldToUgui(bar->Damage->HpUIRoot->transform().position(), manager.canvasRect.Get(), Camera::main());
      bar->transform().SetLocalPosition({at.x, at.y, 0});
    }
  state.SetItemsProcessed(state.iterations() * 2 * kUnits);
}
BENCHMARK(BM_HealthBarsPerBarProjectionBaseline)->Unit(benchmark::kMicrosecond);

// A frame of the battle: the runtime's step, with the OpenGL renderer and the
// window's present when `windowed`.
void RunBattleFrames(benchmark::State& state, bool windowed) {
  ConsoleCapture quiet;
  Runtime runtime;
  const int units = int(state.range(0));
  BuildBattle(units);
  BuildBars(units);
  std::unique_ptr<WindowHost> host;
  if (windowed) {
    WindowHostOptions options;
    options.window.vsync = false;
    options.liveClock = false;
    std::string error;
    host = WindowHost::Open(runtime, options, error);
    if (!host) {
      state.SkipWithError(("no window: " + error).c_str());
      return;
    }
  }
  if (auto* gl = dynamic_cast<GlRenderer*>(&runtime.Service<RenderService>().renderer()))
    gl->SetShadows(state.range(1) != 0);
  runtime.RunFrames(5);
  for (auto _ : state) runtime.Step();
}

void BM_BattleFrameWindowed(benchmark::State& state) { RunBattleFrames(state, true); }
// Arguments: units, shadows (1 on, the renderer's default; 0 off).
BENCHMARK(BM_BattleFrameWindowed)
    ->Args({1000, 1})
    ->Args({2000, 1})
    ->Args({1000, 0})
    ->Args({2000, 0})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

void BM_BattleFrameHeadlessBaseline(benchmark::State& state) { RunBattleFrames(state, false); }
BENCHMARK(BM_BattleFrameHeadlessBaseline)->Args({1000, 0})->Args({2000, 0})->Unit(benchmark::kMillisecond);

}  // namespace
