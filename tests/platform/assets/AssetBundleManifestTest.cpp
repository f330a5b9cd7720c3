/*
 * Builds dependency manifests from a graph, writes one to an archive and reads it back, and checks
 * which graphs are refused. Create and Parse both validate and return null with one logged error
 * when the graph has a cycle, names an unknown archive or is malformed. The dependency lists put
 * an archive after those it needs, so they can be opened in that order.
 */
#include "platform/assets/AssetBundleManifest.h"

#include <gtest/gtest.h>

#include "BundleFixture.h"
#include "platform/assets/AssetBundle.h"

namespace {

using Names = std::vector<std::string>;

TEST_F(BundleTest, TheManifestArchiveListsDirectAndIndirectDependencies) {
  auto written = AssetBundleManifest::Create({{"t.ab", {"b.ab", "a.ab"}}, {"a.ab", {"b.ab"}}, {"b.ab", {}}}, "test");
  ASSERT_NE(written, nullptr);
  const auto file = WriteFile("Android", BundleWriter::WriteManifest("Android", *written));
  Ref<AssetBundle> archive = AssetBundle::LoadFromFile(file);  // no prefix, offset 0
  ASSERT_TRUE(archive) << ErrorTexts();
  auto* manifest = archive->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
  ASSERT_NE(manifest, nullptr) << ErrorTexts();
  // With false the loaded manifest outlives its archive, and everything below reads it after the
  // archive has closed.
  archive->Unload(false);
  EXPECT_EQ(manifest->GetAllAssetBundles(), (Names{"a.ab", "b.ab", "t.ab"}));
  // Direct dependencies come back sorted, although they were given as b, a. The full list goes by
  // need instead: b first, because a depends on it.
  EXPECT_EQ(manifest->GetDirectDependencies("t.ab"), (Names{"a.ab", "b.ab"}));
  EXPECT_EQ(manifest->GetAllDependencies("t.ab"), (Names{"b.ab", "a.ab"})) << "each after what it depends on";
  EXPECT_EQ(manifest->GetAllDependencies("a.ab"), (Names{"b.ab"}));
  EXPECT_EQ(manifest->GetAllDependencies("b.ab"), Names{});
  // An unknown name gives an empty list and no error.
  EXPECT_EQ(manifest->GetAllDependencies("zzz.ab"), Names{});
  EXPECT_EQ(manifest->ToJson(), written->ToJson());
  EXPECT_EQ(Errors(), 0);
}

TEST_F(BundleTest, ManifestsWithCyclesOrUnknownArchivesDoNotLoad) {
  EXPECT_EQ(AssetBundleManifest::Create({{"a.ab", {"b.ab"}}, {"b.ab", {"c.ab"}}, {"c.ab", {"a.ab"}}}, "m"), nullptr);
  EXPECT_EQ(Errors("dependency cycle a.ab -> b.ab -> c.ab -> a.ab"), 1);
  EXPECT_EQ(AssetBundleManifest::Create({{"a.ab", {"a.ab"}}}, "m"), nullptr);
  EXPECT_EQ(AssetBundleManifest::Create({{"a.ab", {"x.ab"}}}, "m"), nullptr);
  EXPECT_EQ(Errors("unknown archive \"x.ab\""), 1);
  // The entry has no dependency list, and that is refused and not taken as empty.
  EXPECT_EQ(AssetBundleManifest::Parse(R"({"bundles": [{"name": "a.ab"}]})", "m"), nullptr);
  EXPECT_EQ(AssetBundleManifest::Parse("{not json", "m"), nullptr);
  AssetBundleManifest::Graph chain;
  // A chain of 2000 links without a cycle or an unknown name, since b2000.ab closes it. Its depth
  // is the sole reason for refusing it.
  for (int i = 0; i < 2000; ++i) chain["b" + std::to_string(i) + ".ab"] = {"b" + std::to_string(i + 1) + ".ab"};
  chain["b2000.ab"] = {};
  EXPECT_EQ(AssetBundleManifest::Create(chain, "m"), nullptr) << "too deep to walk safely";
  // One error for each of the six refused manifests above.
  EXPECT_EQ(Errors(), 6);
}

}  // namespace
