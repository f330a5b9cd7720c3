// A round of the orchard, headless: the resource system copies the packaged
// bundle, the apple template arrives by path, drops come from the delay clock
// and the pool recycles the apples.

#include <filesystem>

#include <gtest/gtest.h>

#include "framework/app/EngineFrame.h"
#include "framework/app/ModuleBase.h"
#include "framework/pools/PoolManager.h"
#include "framework/resources/ResourceManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"
#include "src/Apple.h"
#include "src/Basket.h"
#include "src/Orchard.h"
#include "src/OrchardControl.h"

namespace {

class OrchardTest : public ::testing::Test {
 protected:
  OrchardTest() : data_(std::filesystem::temp_directory_path() / ("orchard-test-" + std::to_string(::getpid()))) {
    std::filesystem::remove_all(data_);
    Application::SetDataPath(std::filesystem::path(ORCHARD_BUILD_DIR) / "assets");
    Application::SetStreamingAssetsPath(std::filesystem::path(ORCHARD_BUILD_DIR) / "packaged");
    Application::SetPersistentDataPath(data_);
    RuntimeOptions options;
    options.assetsFolder = Application::dataPath();
    options.dataFolder = data_;
    options.deterministicLoads = true;
    runtime_ = std::make_unique<Runtime>(options);
    EngineFrame::Attach(*runtime_);
    if (!ModuleBase::ModuleMap().contains(typeid(OrchardControl))) ModuleBase::Create<OrchardControl>();
    score().spawned = score().caught = score().missed = 0;
  }
  ~OrchardTest() override {
    runtime_.reset();
    std::filesystem::remove_all(data_);
  }

  static OrchardControl& score() { return ModuleBase::Get<OrchardControl>(); }

  bool Start() {
    bool ready = false;
    QV::ResourceManager::Instance().Init([&ready] { ready = true; }, {});
    for (int frame = 0; !ready && frame < 600; ++frame) runtime_->Step();
    if (!ready) return false;
    SceneManager::LoadScene("Orchard");
    runtime_->Step();
    GameObject::Find("Basket")->GetComponent<Basket>()->autoplay = true;
    return true;
  }

  std::filesystem::path data_;
  std::unique_ptr<Runtime> runtime_;
};

TEST_F(OrchardTest, ARoundDropsCatchesAndRecyclesApples) {
  ASSERT_TRUE(Start());
  // The template arrives by path a few frames later; the pool comes with it.
  for (int frame = 0; frame < 1200 && !QV::PoolManager::Instance().ContainsPool(Orchard::kPool); ++frame)
    runtime_->Step();
  ASSERT_TRUE(QV::PoolManager::Instance().ContainsPool(Orchard::kPool));
  runtime_->RunFor(21);
  EXPECT_GE(score().spawned, 29);  // one drop every 0.7 s
  EXPECT_GT(score().caught, score().spawned / 2);
  // Every apple dropped has landed or is still falling: at most three are in the air.
  EXPECT_LE(score().spawned - score().caught - score().missed, 3);
  int apples = 0;
  for (GameObject* go : runtime_->LiveObjects())
    if (go->GetComponent<Apple>()) ++apples;
  EXPECT_LE(apples, 16 + 1) << "the pool's clones are reused, not multiplied";
}

}  // namespace
