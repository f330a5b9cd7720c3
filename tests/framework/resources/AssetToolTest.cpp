// Clones that give their template back, configuration files, and sprites
// shared among the images that show them.

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "framework/pools/ObjectPool.h"
#include "framework/resources/AssetTool.h"
#include "framework/resources/AtlasUtility.h"
#include "platform/ui/Image.h"
#include "tests/framework/resources/ResourceFixture.h"

namespace {

using QV::ResourceManager;

// Checks clones that count as users of their template, the reading of configuration files, and
// sprites shared between images. The constructor packages one archive with a template and a
// picture and starts the resource manager on it, so that tests can load by logical path.
// AssetTool::instCache and AtlasUtility::loadedCache are static and outlive a test, so the
// destructor empties both before the base fixture destroys the managers. User counts are read from
// the resource manager's cache, where a path without an entry counts as zero.
class AssetToolTest : public ResourceFixture {
 protected:
  AssetToolTest() {
    PackageBundles({{"ui.ab", {{"ui/Bag.object.json", Template("Bag")}, {"sprites/Gold.png", Png()}}}},
                   {{"ui.ab", {}}}, "UI/Bag ui Bag\nUI/Sprites/Gold ui Gold\n");
    EXPECT_TRUE(InitResources());
  }
  ~AssetToolTest() override {
    AssetTool::instCache.clear();
    // The map holds pointers to pooled wraps, so each goes to the pool before clear() drops the
    // pointers.
    for (auto& [path, wrap] : AtlasUtility::loadedCache) ObjectPool::Delete(wrap);
    AtlasUtility::loadedCache.clear();
  }
  [[nodiscard]] static int Users(const std::string& path) {
    const auto& cache = ResourceManager::Instance().resourceCache;
    const auto it = cache.find(path);
    return it == cache.end() ? 0 : it->second->RefCount();
  }
  Ref<GameObject> Instantiated() {
    // Held as a Ref so that tests can see the clone turn null once it is destroyed; a raw pointer
    // would dangle.
    Ref<GameObject> clone;
    // The wait ends on this flag, not on the clone, so a callback that brings null also ends it.
    bool called = false;
    AssetTool::LoadInstantiate("UI/Bag", [&](GameObject* made) {
      called = true;
      clone = made;
    });
    EXPECT_TRUE(StepUntil([&] { return called; }));
    return clone;
  }
  Image& NewImage(const std::string& name) { return GameObject::Create(name).AddComponent<Image>(); }
};

TEST_F(AssetToolTest, DestroyingACloneGivesItsTemplateBackOnce) {
  Ref<GameObject> first = Instantiated();
  Ref<GameObject> second = Instantiated();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->name(), "Bag(Clone)");
  // Each clone counts as one user of the template, although both were made from the same loaded
  // object.
  EXPECT_EQ(Users("UI/Bag"), 2);
  EXPECT_EQ(AssetTool::instCache.size(), 2u);

  AssetTool::Destroy(first);
  EXPECT_FALSE(first) << "the caller's reference is cleared";
  EXPECT_EQ(Users("UI/Bag"), 1);
  AssetTool::Destroy(first);
  EXPECT_EQ(Users("UI/Bag"), 1) << "destroying the cleared reference again does nothing";

  // A copy of a clone is not registered as a user of the template, so destroying it leaves the
  // count at 1.
  GameObject& plain = AssetTool::Clone(*second);
  AssetTool::Destroy(&plain);
  EXPECT_EQ(Users("UI/Bag"), 1) << "a plain clone gives nothing back";
  Ref<GameObject> kept = second;
  AssetTool::Destroy<GameObject>(kept);
  EXPECT_EQ(Users("UI/Bag"), 1) << "the typed destroy gives no template back";
  // The typed destroy left the second clone's use in place; Clear gives that one back, taking the
  // count from 1 to 0.
  AssetTool::Clear();
  EXPECT_EQ(Users("UI/Bag"), 0);
  EXPECT_TRUE(AssetTool::instCache.empty());
}

TEST_F(AssetToolTest, ConfigurationFilesAreReadFromTheConfigFolderOnly) {
  std::filesystem::create_directories(W() / "Android" / "Config" / "sub");
  // Three bytes of UTF-8 mark come before eight characters of text. LoadConfig returns all 11
  // bytes, LoadConfigText only the text.
  std::ofstream(W() / "Android" / "Config" / "game.json") << "\xEF\xBB\xBF{\"a\": 1}";
  // The length 6 is passed because the text holds zero bytes, at which a plain literal would be
  // cut off. The bytes are a little-endian UTF-16 mark, then h and i, so the text reads as "hi".
  std::ofstream(W() / "Android" / "Config" / "sub" / "wide.txt", std::ios::binary) << std::string("\xFF\xFEh\0i\0", 6);
  std::ofstream(W() / "Android" / "secret.txt") << "secret";
  EXPECT_EQ(AssetTool::LoadConfigText("game.json"), "{\"a\": 1}");
  EXPECT_EQ(AssetTool::LoadConfig("game.json").size(), 11u);
  EXPECT_EQ(AssetTool::LoadConfigText("sub/wide.txt"), "hi");
  // The exception type tells the cases apart: a proper name without a file gives filesystem_error,
  // a name leaving the folder gives invalid_argument.
  EXPECT_THROW(AssetTool::LoadConfig("missing.json"), std::filesystem::filesystem_error);
  // secret.txt lies one folder above Config, so the names that climb up lead to a file that
  // exists; only the check of the name keeps it from being read.
  for (const char* hostile : {"../secret.txt", "/etc/hostname", "sub/../../secret.txt", "..\\secret.txt"})
    EXPECT_THROW(AssetTool::LoadConfigText(hostile), std::invalid_argument) << hostile;
}

TEST_F(AssetToolTest, TwoImagesBeforeArrivalShareOneLoadAndOneGiveBack) {
  Image& left = NewImage("left");
  Image& right = NewImage("right");
  int calls = 0;
  AtlasUtility::SetImage("UI/Sprites/Gold", left, [&] { ++calls; });
  AtlasUtility::SetImage("UI/Sprites/Gold", right, [&] { ++calls; });
  EXPECT_EQ(Users("UI/Sprites/Gold"), 1) << "one resource load";
  ASSERT_TRUE(StepUntil([&] { return calls == 2; }));
  ASSERT_TRUE(left.overrideSprite);
  EXPECT_EQ(left.overrideSprite, right.overrideSprite);
  AtlasUtility::SpriteWrap& wrap = *AtlasUtility::loadedCache.at("UI/Sprites/Gold");
  // Two counts are kept: the wrap counts 2 images, while the resource manager sees 1 user for both
  // together.
  EXPECT_EQ(wrap.refCount, 2);

  Image& late = NewImage("late");
  AtlasUtility::SetImage("UI/Sprites/Gold", late, [&] { ++calls; });
  EXPECT_EQ(calls, 3) << "a loaded sprite is shown at once";
  EXPECT_EQ(late.overrideSprite, left.overrideSprite);

  const std::size_t idle = ObjectPool::IdleCount<AtlasUtility::SpriteWrap>();
  // One FreeImage for each of the three images. The first two only lower the wrap's count; the
  // third removes the wrap and gives the sprite back.
  for (int i = 0; i < 3; ++i) AtlasUtility::FreeImage("UI/Sprites/Gold");
  EXPECT_EQ(Users("UI/Sprites/Gold"), 0) << "the sprite was given back";
  EXPECT_TRUE(AtlasUtility::loadedCache.empty());
  EXPECT_EQ(ObjectPool::IdleCount<AtlasUtility::SpriteWrap>(), idle + 1);
  AtlasUtility::FreeImage("UI/Sprites/Gold");
  EXPECT_EQ(Errors("has sprite with path:UI/Sprites/Gold"), 1);
}

TEST_F(AssetToolTest, AnImageFreedBeforeArrivalIsLeftAloneAndTheSpriteGivenBack) {
  Image& image = NewImage("image");
  bool called = false;
  AtlasUtility::SetImage("UI/Sprites/Gold", image, [&] { called = true; });
  AtlasUtility::FreeImage("UI/Sprites/Gold");
  EXPECT_TRUE(AtlasUtility::loadedCache.empty()) << "removed at once";
  // The wrap is gone at once, but the resource's own use may end some frames later, so the test
  // waits for it.
  ASSERT_TRUE(StepUntil([] { return Users("UI/Sprites/Gold") == 0; }));
  // Further frames give a late callback the chance to show itself before its absence is checked.
  runtime->RunFrames(2);
  EXPECT_FALSE(called);
  EXPECT_FALSE(image.overrideSprite);

  // A new request of the path in between gets its sprite exactly once.
  Image& other = NewImage("other");
  int calls = 0;
  // Both requests add to the same counter, so a callback for the freed image would show as 2
  // instead of 1.
  AtlasUtility::SetImage("UI/Sprites/Gold", image, [&] { ++calls; });
  AtlasUtility::FreeImage("UI/Sprites/Gold");
  AtlasUtility::SetImage("UI/Sprites/Gold", other, [&] { ++calls; });
  ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
  runtime->RunFrames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(other.overrideSprite);
  EXPECT_FALSE(image.overrideSprite);
  EXPECT_EQ(AtlasUtility::loadedCache.at("UI/Sprites/Gold")->refCount, 1);
}

}  // namespace
