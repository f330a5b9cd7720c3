// The game's packaged folder, as the build writes it, opens with our bundle
// reader: every archive and asset the path list names loads, and every stage
// scene loads through SceneManager from its archive.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/AssetBundleManifest.h"
#include "platform/assets/BundleFormat.h"
#include "platform/core/SceneManager.h"
#include "tests/support/TestRuntime.h"

namespace {

const std::filesystem::path kPlatform = std::filesystem::path(BASTION_BINARY_DIR) / "app/bastion/packaged/Android/Android";

class PackagedContentTest : public RuntimeTest {};

TEST_F(PackagedContentTest, EveryListedAssetAndSceneLoadsFromItsArchive) {
  // The manifest archive is opened without an offset, unlike the bundles below, which pass
  // kPrefixSize.
  Ref<AssetBundle> manifestArchive = AssetBundle::LoadFromFile(kPlatform / "Android");
  ASSERT_TRUE(manifestArchive);
  const auto* manifest = manifestArchive->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
  ASSERT_NE(manifest, nullptr);
  // With false the loaded manifest must outlive its archive, as the loops below still read it.
  manifestArchive->Unload(false);

  std::map<std::string, Ref<AssetBundle>> bundles;
  for (const std::string& name : manifest->GetAllAssetBundles()) {
    // A dependency must already be in the map, so this checks that the manifest lists bundles
    // after those they need.
    for (const std::string& dependency : manifest->GetAllDependencies(name))
      EXPECT_TRUE(bundles.contains(dependency)) << name << " needs " << dependency << " opened first";
    bundles[name] = AssetBundle::LoadFromFile(kPlatform / name, BundleFormat::kPrefixSize);
    ASSERT_TRUE(bundles[name]) << name;
  }

  std::ifstream pathList(kPlatform / "pathlist.txt");
  std::string line;
  int scenes = 0;
  while (std::getline(pathList, line)) {
    std::istringstream fields(line);
    std::string path, bundle, asset;
    fields >> path >> bundle >> asset;
    // A bundle name missing from the map yields an empty Ref, which the next line turns into a
    // failure.
    Ref<AssetBundle> archive = bundles[bundle + ".ab"];
    ASSERT_TRUE(archive) << line;
    ASSERT_TRUE(archive->Contains(asset)) << line;
    if (path.starts_with("Scenes/")) {
      SceneManager::LoadScene(asset);
      EXPECT_EQ(SceneManager::GetActiveScene().name(), asset);
      ++scenes;
    } else {
      EXPECT_NE(archive->LoadAsset(asset), nullptr) << line;
    }
  }
  // A missing or empty path list would skip the loop without a failure; this count catches it.
  EXPECT_GE(scenes, 5);
  // The message is built only on failure, so front() is not called on an empty list.
  EXPECT_EQ(Errors(), 0) << console.Texts(LogChannel::Error).front();
}

}  // namespace
