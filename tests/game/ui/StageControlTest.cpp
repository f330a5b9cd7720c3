/*
 * Checks how StageControl advances through the stages and reloads one, with scenes that come from
 * a real start of the resource system. The fixture writes a small package to a temporary folder,
 * points the application's paths at it, and waits until ResourceManager reports ready. Each test
 * then asks for a load and steps frames until the active scene has changed. The stage counters are
 * static, so they are set to 1 both before and after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourcePathConfig.h"
#include "framework/util/Md5.h"
#include "game/ui/StageControl.h"
#include "platform/assets/AssetBundleManifest.h"
#include "platform/assets/BundleWriter.h"
#include "platform/core/Application.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "tests/support/TestRuntime.h"

namespace {

// Creates the folders first, as ofstream makes none. Binary mode keeps the bytes as they are,
// which the sizes and MD5 sums in the file list depend on; the temporary stream closes the file at
// the end of the statement.
void WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// The five stage scenes in one packaged archive, started through the resource system.
class StageControlTest : public RuntimeTest {
 protected:
  StageControlTest() {
    StageControl::mCurrentStage = 1;
    StageControl::mCurrentTotalStage = 1;
    Package();
    Application::SetPersistentDataPath(data.path() / "W");
    Application::SetStreamingAssetsPath(data.path() / "P");
    // Comes after both paths are set, so that the path configuration starts over with this test's
    // folders.
    QV::ResourcePathConfig::Reset();
    bool ready = false;
    QV::ResourceManager::Instance().Init([&ready] { ready = true; }, nullptr);
    EXPECT_TRUE(StepUntil([&] { return ready; }));
  }
  ~StageControlTest() override {
    StageControl::mCurrentStage = 1;
    StageControl::mCurrentTotalStage = 1;
    QV::ResourceManager::Destroy();
    runtime->Step();
    // The runtime goes here, ahead of the base destructor, so that the static paths below are
    // cleared only after it has stopped.
    runtime.reset();
    Application::SetStreamingAssetsPath({});
    QV::ResourcePathConfig::Reset();
  }

  // Writes the package below P/Android: the file list directly in it, and the manifest, path list
  // and archive one folder further down.
  void Package() const {
    std::vector<BundleEntry> scenes;
    std::string pathList;
    for (const char* name : {"Level1_Restart", "Level2", "Level3", "Level4", "Level5"}) {
      scenes.push_back({std::string("scenes/") + name + ".scene.json",
                        Bytes(std::string(R"({"objects": [{"name": "Stage )") + name + R"("}]})")});
      // Gives lines such as "Scenes/Level2 stages Level2": the path, the archive's name without
      // its ending, and the scene's name.
      pathList += std::string("Scenes/") + name + " stages " + name + "\n";
    }
    const auto manifest = AssetBundleManifest::Create({{"stages.ab", {}}}, "test");
    const std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files = {
        {"Android", BundleWriter::WriteManifest("Android", *manifest)},
        {"pathlist.txt", Bytes(pathList)},
        {"stages.ab", BundleWriter::Write("stages.ab", scenes)}};
    std::string list;
    for (const auto& [shortPath, bytes] : files) {
      WriteFile(data.path() / "P" / "Android" / "Android" / shortPath, bytes);
      // Hash and size are taken from the same bytes that were just written, so the list cannot
      // disagree with the files.
      list += shortPath + " " + shortPath + " " + Md5::GetMd5(bytes) + " 0 " + std::to_string(bytes.size()) + "\n";
    }
    WriteFile(data.path() / "P" / "Android" / "filelist.txt", Bytes(list));
  }
  // Archives open off the main thread: frames wait a little for them, within a bound.
  bool StepUntil(const std::function<bool()>& done) {
    // The bound is in real time: frames here take almost none, so a frame count could run out
    // before another thread has opened an archive.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      runtime->Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    // Asks once more, so a condition met by the very last step still counts.
    return done();
  }
  bool StepUntilActive(const std::string& name) {
    return StepUntil([&] { return SceneManager::GetActiveScene().name() == name; });
  }
  StageControl stage;
};

TEST_F(StageControlTest, FiveAdvancesCycleThroughTheStagesBackToTheFirst) {
  std::vector<std::string> loaded;
  for (const char* expected : {"Level2", "Level3", "Level4", "Level5", "Level1_Restart"}) {
    // Stops time before each load, so the check below shows that LoadNextScene sets it running
    // again.
    Time::timeScale = 0;
    stage.LoadNextScene();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(StepUntilActive(expected)) << expected;
    runtime->Step();
    loaded.push_back(SceneManager::GetActiveScene().name());
    EXPECT_EQ(SceneManager::sceneCount(), 1) << "each load replaces the scene before";
  }
  EXPECT_EQ(loaded, (std::vector<std::string>{"Level2", "Level3", "Level4", "Level5", "Level1_Restart"}));
  EXPECT_EQ(StageControl::mCurrentStage, 1);
  // The stage wraps from 5 to 1 while the total goes on counting: 1 and five advances make 6.
  EXPECT_EQ(StageControl::mCurrentTotalStage, 6);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(StageControlTest, RestartReloadsTheCurrentStage) {
  stage.LoadNextScene();
  ASSERT_TRUE(StepUntilActive("Level2"));
  GameObject* before = GameObject::Find("Stage Level2");
  ASSERT_NE(before, nullptr);
  // The active scene is called Level2 before and after the reload, so its name proves nothing.
  // This reference turns empty when the old object is destroyed, and that is what the wait looks
  // for.
  const Ref<GameObject> old = before;
  stage.RestartCurrentScene();
  ASSERT_TRUE(StepUntil([&] { return !old; }));
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Level2");
  EXPECT_NE(GameObject::Find("Stage Level2"), nullptr) << "the stage was loaded anew";
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  // The one advance took the total from 1 to 2, and the restart must not count.
  EXPECT_EQ(StageControl::mCurrentTotalStage, 2);
}

}  // namespace
