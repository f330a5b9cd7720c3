// bastion: the game. Starts the resource system behind a loading screen (the
// first start copies the packaged archives into the data folder), loads the
// game scene, starts the game's modules and runs the frame until the game
// quits or the asked-for number of frames has run; with --autoplay it plays
// --levels levels itself and prints one line each.

#include <climits>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/bastion/CommandLine.h"
#include "framework/app/EngineFrame.h"
#include "framework/resources/ResourceManager.h"
#include "game/app/Autoplay.h"
#include "game/app/GameModules.h"
#include "game/app/GameResources.h"
#include "game/app/LoadingScreen.h"
#include "platform/audio/AudioService.h"
#include "platform/console/Console.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/math/Random.h"
#include "platform/window/WindowHost.h"

namespace {

// Without a game to end the run, a headless run stops after ten seconds.
constexpr int kDefaultHeadlessFrames = 600;
constexpr int kDefaultAutoplayLevels = 3;

// Plays the levels through the interface; 1 when the autoplay got stuck. With
// --screenshot the run ends when the picture is taken, and succeeds if it was.
int RunAutoplay(Runtime& runtime, const CommandLine& line, const WindowHost* window) {
  Autoplay autoplay(runtime);
  const int levels = line.levels > 0 ? line.levels : kDefaultAutoplayLevels;
  const bool done = autoplay.Run(levels, [](const Autoplay::LevelResult& result) {
    std::printf("%s\n", Autoplay::Format(result).c_str());
    std::fflush(stdout);
  });
  const bool quitEarly = runtime.quitRequested();
  runtime.Quit();
  if (!line.screenshot.empty()) return window && window->ScreenshotDone() ? 0 : 1;
  if (!done && !quitEarly) Console::Error(autoplay.error());
  return done || quitEarly ? 0 : 1;
}

// The window: opened unless --headless; without a display the game runs
// headless after a warning. --screenshot needs the window (failed is set when
// it cannot have one), and makes the steps fixed like the autoplay's; --fps
// turns vsync off so frame times show the frame's own cost.
std::unique_ptr<WindowHost> OpenWindow(Runtime& runtime, const CommandLine& line, bool& failed) {
  failed = false;
  if (line.headless) {
    if (!line.screenshot.empty()) Console::Error("bastion: --screenshot needs a window, not --headless");
    failed = !line.screenshot.empty();
    return nullptr;
  }
  WindowHostOptions options;
  options.printFps = line.fps;
  options.window.vsync = !line.fps;
  options.screenshot = line.screenshot;
  options.screenshotFrame = line.frames > 0 ? line.frames : 1;
  options.liveClock = line.screenshot.empty() && !line.autoplay;
  std::string error;
  auto host = WindowHost::Open(runtime, options, error);
  if (!host) {
    Console::Warning("bastion: " + error + "; running headless");
    failed = !line.screenshot.empty();
  }
  return host;
}

// Runs frames until done() or the game quits; false when it quit first.
bool StepUntil(Runtime& runtime, WindowHost* window, const std::function<bool()>& done) {
  while (!done()) {
    if (runtime.quitRequested()) return false;
    runtime.Step(window ? window->NextStep() : runtime.options().fixedStep);
  }
  return true;
}

// Starts the resource system behind the loading screen; the console names
// each file the first-run copy writes.
bool StartResources(Runtime& runtime, WindowHost* window) {
  LoadingScreen screen;
  bool ready = false;
  QV::ResourceManager::Instance().Init([&ready] { ready = true; },
                                       [&screen](float fraction, const std::string& path) {
                                         screen.SetProgress(fraction, path);
                                         Console::Info("bastion: copied " + path);
                                       });
  return StepUntil(runtime, window, [&ready] { return ready; });
}

// The game's own run, until it quits or --frames frames have run.
int RunFrames(Runtime& runtime, const CommandLine& line, WindowHost* window) {
  // In a window the game runs until it quits; a screenshot ends the run.
  const int windowFrames = line.screenshot.empty() ? INT_MAX : 1;
  const int frames = line.frames >= 0 ? line.frames : window ? windowFrames : kDefaultHeadlessFrames;
  int frame = 0;
  for (; frame < frames && !runtime.quitRequested(); ++frame)
    runtime.Step(window ? window->NextStep() : runtime.options().fixedStep);
  runtime.Quit();
  if (window && !window->ScreenshotDone()) return 1;
  Console::Info("bastion: ran " + std::to_string(frame) + " frames of the scene \"" + line.scene + "\"");
  return 0;
}

int Run(const CommandLine& line, const char* executable) {
  Application::SetDataPath(line.assets.empty() ? Application::FindAssets(executable) : line.assets);
  Application::SetPersistentDataPath(line.dataDir.empty() ? Application::DefaultPersistentDataPath() : line.dataDir);
  std::error_code error;
  std::filesystem::create_directories(Application::persistentDataPath(), error);
  if (error) {
    Console::Error("cannot create the data folder " + Application::persistentDataPath().string() + ": " +
                   error.message());
    return 1;
  }
  Application::SetStreamingAssetsPath(Application::FindPackaged(executable));
  if (line.seed) Random::InitState(*line.seed);

  RuntimeOptions options;
  options.assetsFolder = Application::dataPath();
  options.dataFolder = Application::persistentDataPath();
  AudioService::useOutput = !line.headless;  // sound only with a window
  Runtime runtime(options);
  EngineFrame::Attach(runtime);
  if (!SceneManager::CanLoad(line.scene)) {
    Console::Error("no scene \"" + line.scene + "\" in " + (Application::dataPath() / "scenes").string());
    return 1;
  }
  // A screenshot counts its frames from the game scene on, so its window opens after loading.
  bool windowFailed = false;
  std::unique_ptr<WindowHost> window;
  if (line.screenshot.empty()) window = OpenWindow(runtime, line, windowFailed);
  if (windowFailed) return 1;
  if (!StartResources(runtime, window.get())) return 0;
  SceneManager::LoadScene(line.scene);
  GameModules::Start();
  GameResources::Apply();
  if (!line.screenshot.empty()) window = OpenWindow(runtime, line, windowFailed);
  int status = windowFailed ? 1 : 0;
  if (!windowFailed && StepUntil(runtime, window.get(), [] { return GameResources::ready(); }))
    status = line.autoplay ? RunAutoplay(runtime, line, window.get()) : RunFrames(runtime, line, window.get());
  GameResources::Release();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  auto line = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!line) {
    std::fprintf(stderr, "bastion: %s\n%s", error.c_str(), CommandLine::Usage());
    return 2;
  }
  return Run(*line, argv[0]);
}
