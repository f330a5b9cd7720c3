// bastion: the game. Loads the game scene and runs the frame until the game
// quits or the asked-for number of frames has run.

#include <cstdio>
#include <string>
#include <vector>

#include "app/bastion/CommandLine.h"
#include "platform/console/Console.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "platform/math/Random.h"

namespace {

// Without a game to end the run, a headless autoplay stops after ten seconds.
constexpr int kDefaultHeadlessFrames = 600;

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
  if (line.seed) Random::InitState(*line.seed);

  RuntimeOptions options;
  options.assetsFolder = Application::dataPath();
  options.dataFolder = Application::persistentDataPath();
  Runtime runtime(options);
  if (!SceneManager::CanLoad(line.scene)) {
    Console::Error("no scene \"" + line.scene + "\" in " + (Application::dataPath() / "scenes").string());
    return 1;
  }
  SceneManager::LoadScene(line.scene);
  const int frames = line.frames >= 0 ? line.frames : kDefaultHeadlessFrames;
  int frame = 0;
  for (; frame < frames && !runtime.quitRequested(); ++frame) runtime.Step();
  runtime.Quit();
  Console::Info("bastion: ran " + std::to_string(frame) + " frames of the scene \"" + line.scene + "\"");
  return 0;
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
