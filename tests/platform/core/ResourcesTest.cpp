/*
 * Loads templates and data assets from files that the fixture writes, and checks caching, default
 * values, references between assets and refused input. Resources::Load takes a short path without
 * extension, while AssetDatabase::Load takes the full path inside the content folder; both end at
 * the same loaded object. Failures return null and leave a console error, which Errors counts by
 * its text.
 */
#include <gtest/gtest.h>

#include "platform/core/AssetDatabase.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/DataAsset.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "tests/support/TestRuntime.h"

namespace {

struct Tuning : DataAsset {
  int LevelCount = 100;
  float BastionHp = 0;
  std::vector<Ref<GameObject>> player;
};

}  // namespace

PLATFORM_CLASS(Tuning, "ResourcesTest.Tuning", DataAsset, FIELD(LevelCount), FIELD(BastionHp), FIELD(player))

namespace {

class ResourcesTest : public RuntimeTest {
 protected:
  ResourcesTest() {
    // The short path "Prefabs/Unit" stands for this file: "resources/" goes in front and
    // ".object.json" behind.
    WriteAsset("resources/Prefabs/Unit.object.json", R"({"name": "Unit", "children": [{"name": "Hp"}]})");
    // LevelCount is left out so that the test can see the default of 100 from the struct survive
    // the load.
    WriteAsset("tuning/Profile.asset.json", R"({"class": "ResourcesTest.Tuning", "BastionHp": 250,
      "player": ["asset:resources/Prefabs/Unit.object.json"]})");
  }
};

TEST_F(ResourcesTest, LoadsATemplateByPathWithoutExtensionOnce) {
  GameObject* unit = Resources::Load<GameObject>("Prefabs/Unit");
  ASSERT_NE(unit, nullptr);
  EXPECT_TRUE(unit->isTemplate());
  // The same pointer comes back, so a second load reuses the first template and doesn't build
  // another.
  EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Unit"), unit);
  EXPECT_EQ(GameObject::Find("Unit"), nullptr) << "templates are not scene objects";
  // The template is hidden from GameObject::Find, but its clone is a live scene object and brings
  // the child "Hp" along.
  GameObject& clone = Instantiate(*unit);
  EXPECT_TRUE(clone.activeInHierarchy());
  EXPECT_NE(clone.transform().Find("Hp"), nullptr);
  EXPECT_EQ(Resources::Load<GameObject>("Prefabs/Missing"), nullptr);
}

TEST_F(ResourcesTest, DataAssetsReadFieldsAndKeepCodeDefaults) {
  auto* tuning = dynamic_cast<Tuning*>(AssetDatabase::Load("tuning/Profile.asset.json"));
  ASSERT_NE(tuning, nullptr);
  EXPECT_EQ(tuning->LevelCount, 100);
  EXPECT_FLOAT_EQ(tuning->BastionHp, 250);
  ASSERT_EQ(tuning->player.size(), 1u);
  // The "asset:" reference in the file and the short path must lead to one shared template, not to
  // two copies.
  EXPECT_EQ(tuning->player[0].Get(), Resources::Load<GameObject>("Prefabs/Unit"));
  EXPECT_EQ(AssetDatabase::PathOf(*tuning), "tuning/Profile.asset.json");
}

// The two numbers fail at different stages. -1e400 is too large even for a double, so parsing
// stops and the error gives line and column, 48 being the minus sign. 2^63 parses as an unsigned
// integer but doesn't fit the int field, so the error names LevelCount.
TEST_F(ResourcesTest, DataAssetWithANumberOutOfRangeLoadsNothing) {
  WriteAsset("tuning/Huge.asset.json", R"({"class": "ResourcesTest.Tuning", "BastionHp": -1e400})");
  WriteAsset("tuning/Wide.asset.json", R"({"class": "ResourcesTest.Tuning", "LevelCount": 9223372036854775808})");
  EXPECT_EQ(AssetDatabase::Load("tuning/Huge.asset.json"), nullptr);
  EXPECT_EQ(AssetDatabase::Load("tuning/Wide.asset.json"), nullptr);
  EXPECT_EQ(Errors("tuning/Huge.asset.json: at line 1, column 48: not valid JSON: number overflow"), 1);
  EXPECT_EQ(Errors("tuning/Wide.asset.json: at LevelCount: integer out of range"), 1);
}

TEST_F(ResourcesTest, PathsOutsideTheContentFolderAreRefused) {
  EXPECT_EQ(AssetDatabase::Load("../secret.object.json"), nullptr);
  EXPECT_EQ(AssetDatabase::Load("/etc/passwd.asset.json"), nullptr);
  EXPECT_EQ(Errors("outside the content folder"), 2);
}

}  // namespace
