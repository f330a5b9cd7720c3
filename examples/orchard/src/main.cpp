// orchard: a small game on the Bastion framework. Apples fall from a row of
// trees; the basket catches what it can. In a window the mouse moves the
// basket; --headless plays by itself for --seconds and prints the score.
//
//   orchard [--headless] [--seconds S] [--data-dir DIR]

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "framework/app/EngineFrame.h"
#include "framework/app/ModuleBase.h"
#include "framework/app/ModuleDriver.h"
#include "framework/resources/ResourceManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/window/WindowHost.h"
#include "src/Basket.h"
#include "src/OrchardControl.h"

namespace {

struct Options {
  bool headless = false;
  float seconds = 0;  // 0: until the window closes (20 s headless)
  std::string dataDir;
};

std::optional<Options> Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--seconds" && i + 1 < argc) {
      char* end = nullptr;
      options.seconds = std::strtof(argv[++i], &end);
      if (*end != '\0' || !(options.seconds > 0 && options.seconds < 86400)) return std::nullopt;
    } else if (arg == "--data-dir" && i + 1 < argc) {
      options.dataDir = argv[++i];
    } else {
      return std::nullopt;
    }
  }
  if (options.headless && options.seconds == 0) options.seconds = 20;
  return options;
}

// Runs frames until the resource system has copied and indexed its bundles.
bool StartResources(Runtime& runtime) {
  bool ready = false;
  QV::ResourceManager::Instance().Init([&ready] { ready = true; }, {});
  for (int frame = 0; !ready && frame < 600; ++frame) runtime.Step();
  return ready;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = Parse(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: orchard [--headless] [--seconds S] [--data-dir DIR]\n");
    return 2;
  }
  Application::SetDataPath(Application::FindAssets(argv[0]));
  Application::SetStreamingAssetsPath(Application::FindPackaged(argv[0]));
  Application::SetPersistentDataPath(options->dataDir.empty() ? Application::DefaultPersistentDataPath() / "orchard"
                                                              : std::filesystem::path(options->dataDir));
  RuntimeOptions runtimeOptions;
  runtimeOptions.assetsFolder = Application::dataPath();
  runtimeOptions.dataFolder = Application::persistentDataPath();
  // Headless frames are not paced by a clock: let each wait for the loads it asked for.
  runtimeOptions.deterministicLoads = options->headless;
  Runtime runtime(runtimeOptions);
  EngineFrame::Attach(runtime);
  auto& score = ModuleBase::Create<OrchardControl>();
  ModuleDriver::AppInit();
  if (!StartResources(runtime)) {
    std::fprintf(stderr, "orchard: the resource system did not start\n");
    return 1;
  }
  SceneManager::LoadScene("Orchard");

  std::unique_ptr<WindowHost> window;
  if (!options->headless) {
    std::string error;
    window = WindowHost::Open(runtime, {}, error);
    if (!window) std::fprintf(stderr, "orchard: %s; playing by itself\n", error.c_str());
  }
  if (GameObject* basket = GameObject::Find("Basket"); basket && !window) basket->GetComponent<Basket>()->autoplay = true;
  const float seconds = options->seconds > 0 ? options->seconds : (window ? 1e9f : 20.0f);
  while (!runtime.quitRequested() && runtime.unscaledTime() < seconds)
    runtime.Step(window ? window->NextStep() : runtime.options().fixedStep);
  runtime.Quit();
  score.Report();
  std::printf("%s\n", score.Summary().c_str());
  return score.caught > 0 ? 0 : 1;
}
