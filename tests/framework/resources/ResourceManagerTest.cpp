// Resources and scenes loaded by logical path through the resource manager.

#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/pools/ObjectPool.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/AssetsInterface.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/SceneKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/Sprite.h"
#include "tests/framework/resources/ResourceFixture.h"

namespace {

using QV::Async;
using QV::AssetsInterface;
using QV::ResourceManager;

// Loads objects, sprites and scenes by logical path and checks how handles, users and archives are
// counted. The constructor packages two archives, scenes.ab depending on ui.ab, with a path list
// that maps each logical path to an archive and an asset, and runs Init before any load.
// ResourceManager caches one handle per path, and that handle is one user of its archive however
// many users the path has. Unload starts from the loaded object, UnloadScene from the path. Tests
// step frames until a callback or handle reports the end.
class ResourceManagerTest : public ResourceFixture {
 protected:
  ResourceManagerTest() {
    // Several path list lines are wrong on purpose: UI/Missing names an asset ui.ab does not hold,
    // Scenes/Gone an archive that is not packaged, and the Hostile lines climb out of their
    // folders. The list writes "ui" for the archive ui.ab.
    PackageBundles({{"ui.ab", {{"ui/Bag.object.json", Template("Bag")}, {"sprites/Gold.png", Png()}}},
                    {"scenes.ab", {{"scenes/Stage.scene.json", SceneFile("StageRoot")},
                                   {"scenes/Other.scene.json", SceneFile("OtherRoot")}}}},
                   {{"ui.ab", {}}, {"scenes.ab", {"ui.ab"}}},
                   "UI/Bag ui Bag\nUI/Sprites/Gold ui Gold\nUI/Missing ui Missing\nScenes/Stage scenes Stage\n"
                   "Scenes/Other scenes Other\nScenes/Gone gone Gone\n"
                   "Hostile/Archive ../../outside Bag\nHostile/Asset ui ../Bag\nHostile/Scene scenes ../../Stage\n");
    // ASSERT macros return from the function and cannot be used in a constructor, so a failed Init
    // is recorded and the test still runs.
    EXPECT_TRUE(InitResources());
  }

  ResourceManager& manager() { return ResourceManager::Instance(); }
  [[nodiscard]] static int ArchiveUsers(const std::string& name) {
    const auto& cache = QV::AssetBundleManager::Instance().bundleCache;
    const auto it = cache.find(name);
    return it == cache.end() ? 0 : it->second->refCount;
  }
  // Loads through the callback form and waits for the callback.
  template <class T>
  T* LoadAndWait(const std::string& path) {
    // A failed load also calls back, with null, so the result alone could not tell a failure from
    // a callback still to come.
    bool called = false;
    T* result = nullptr;
    AssetsInterface::Load<T>(path, [&](T* loaded) {
      called = true;
      result = loaded;
    });
    EXPECT_TRUE(StepUntil([&] { return called; })) << path;
    return result;
  }
};

TEST_F(ResourceManagerTest, UsersOfAPathShareOneHandleAndItsLastUnloadGivesItBack) {
  Async& first = AssetsInterface::Load<GameObject>("UI/Bag");
  Async& second = AssetsInterface::Load<GameObject>("UI/Bag");
  EXPECT_EQ(&first, &second);
  // Both loads count on the shared handle at once, before the object has arrived.
  EXPECT_EQ(first.RefCount(), 2);
  EXPECT_EQ(ArchiveUsers("ui.ab"), 1) << "one archive user per path";
  ASSERT_TRUE(StepUntil([&] { return first.isDone(); }));
  auto* bag = dynamic_cast<GameObject*>(first._Current.Get());
  ASSERT_NE(bag, nullptr);
  EXPECT_EQ(bag->name(), "Bag");

  const std::size_t idle = ObjectPool::IdleCount<QV::ResourceAsync<GameObject>>();
  // The first unload takes the count from 2 to 1 and the entry stays; the second takes it to 0,
  // which removes the entry and returns the handle to the pool.
  AssetsInterface::Unload(bag);
  EXPECT_EQ(manager().resourceCache.count("UI/Bag"), 1u);
  AssetsInterface::Unload(bag);
  EXPECT_EQ(manager().resourceCache.count("UI/Bag"), 0u);
  // The index of loaded objects must empty together with the cache, or it would keep an entry for
  // an object given back.
  EXPECT_TRUE(manager().resourceIdx.empty());
  EXPECT_EQ(ObjectPool::IdleCount<QV::ResourceAsync<GameObject>>(), idle + 1);
  EXPECT_EQ(ArchiveUsers("ui.ab"), 0) << "the archive lost its user";
}

TEST_F(ResourceManagerTest, ALoadOfADonePathLoadsNothingAgainAndGivesTheSameObject) {
  Sprite* gold = LoadAndWait<Sprite>("UI/Sprites/Gold");
  ASSERT_NE(gold, nullptr);
  EXPECT_EQ(gold->width(), 2);
  const std::size_t bundles = AssetBundle::GetAllLoadedAssetBundles().size();
  EXPECT_EQ(LoadAndWait<Sprite>("UI/Sprites/Gold"), gold);
  EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), bundles);
  // The second load opened no archive and gave the same object, yet it counts as a user, so two
  // unloads are due.
  EXPECT_EQ(manager().resourceCache.at("UI/Sprites/Gold")->RefCount(), 2);
}

TEST_F(ResourceManagerTest, APathIsBoundToTheKindOfItsFirstLoad) {
  ASSERT_NE(LoadAndWait<Sprite>("UI/Sprites/Gold"), nullptr);
  Async& handle = *manager().resourceCache.at("UI/Sprites/Gold");
  // The first load made this a Sprite handle. Asking for a GameObject returns that same handle,
  // but the callback brings null and the count stays 1, so no unload is due for it.
  EXPECT_EQ(&AssetsInterface::Load<GameObject>("UI/Sprites/Gold"), &handle);
  EXPECT_EQ(LoadAndWait<GameObject>("UI/Sprites/Gold"), nullptr);
  EXPECT_EQ(handle.RefCount(), 1) << "the other kind counts no user";
}

TEST_F(ResourceManagerTest, FailedLoadsCompleteWithNothingAfterTheirMessage) {
  // Two failures with different messages: this path is not in the list at all, while UI/Missing is
  // listed but its archive lacks the asset.
  EXPECT_EQ(LoadAndWait<GameObject>("UI/Nowhere"), nullptr);
  EXPECT_EQ(Errors("can't load asset at path:UI/Nowhere"), 1);
  EXPECT_EQ(LoadAndWait<GameObject>("UI/Missing"), nullptr);
  EXPECT_EQ(Errors("[Assetbundle] can't load resoure:UI/Missing"), 1);
  // Starts the count of "refused" messages from zero for the hostile paths.
  console.Clear();
  // An archive where the hostile entry points: followed, it would load.
  const std::vector<std::uint8_t> outside = BundleBytes("outside.ab", {{"ui/Bag.object.json", Template("Bag")}});
  // Archives are looked up in W/Android, so "../../outside" leads to this very file. It holds the
  // asset asked for, which leaves refusal as the reason for the null result.
  std::ofstream(Root() / "outside.ab", std::ios::binary)
      .write(reinterpret_cast<const char*>(outside.data()), std::streamsize(outside.size()));
  // Taken after outside.ab was written, so that file is part of both trees.
  const std::vector<std::string> before = Tree();
  EXPECT_EQ(LoadAndWait<GameObject>("Hostile/Archive"), nullptr);
  EXPECT_EQ(Tree(), before) << "nothing written";
  EXPECT_EQ(LoadAndWait<GameObject>("Hostile/Asset"), nullptr);
  // One refusal for the archive name and one for the asset name; the scene below adds the third.
  EXPECT_EQ(Errors("refused"), 2);
  bool called = false;
  // A scene load reports failure through an invalid Scene, not a null pointer. This one starts out
  // empty too, so the called flag is needed to show that the callback ran.
  Scene loaded{};
  AssetsInterface::LoadScene("Hostile/Scene", [&](Scene scene) {
    called = true;
    loaded = scene;
  });
  EXPECT_TRUE(StepUntil([&] { return called; }));
  EXPECT_FALSE(loaded.IsValid());
  EXPECT_EQ(Errors("refused"), 3);
}

TEST_F(ResourceManagerTest, UnloadOfAnObjectNotLoadedHereChangesNothing) {
  ASSERT_NE(LoadAndWait<GameObject>("UI/Bag"), nullptr);
  GameObject& stranger = GameObject::Create("stranger");
  // Neither an unknown object nor null may lower the count of a path that is in use.
  AssetsInterface::Unload(&stranger);
  AssetsInterface::Unload(nullptr);
  EXPECT_EQ(manager().resourceCache.at("UI/Bag")->RefCount(), 1);
  EXPECT_EQ(manager().resourceIdx.size(), 1u);
}

TEST_F(ResourceManagerTest, TwoSceneLoadsOfOnePathMakeTwoCopies) {
  int calls = 0;
  AssetsInterface::LoadScene("Scenes/Stage", [&](Scene) { ++calls; });
  // Unlike objects, scenes are not shared: the path has one handle, yet each load adds a scene of
  // its own.
  AssetsInterface::LoadScene("Scenes/Stage", [&](Scene) { ++calls; });
  ASSERT_TRUE(StepUntil([&] { return calls == 2; }));
  int copies = 0;
  // The comparison adds 1 for each scene of that name and 0 for others.
  for (int i = 0; i < SceneManager::sceneCount(); ++i) copies += SceneManager::GetSceneAt(i).name() == "Stage";
  EXPECT_EQ(copies, 2);
  EXPECT_EQ(ArchiveUsers("scenes.ab"), 1);
  EXPECT_EQ(ArchiveUsers("ui.ab"), 1) << "the scene archive's dependency";
  // One call is enough after two loads: it discards the handle, and with it the single use of
  // scenes.ab and of its dependency ui.ab.
  AssetsInterface::UnloadScene("Scenes/Stage");
  EXPECT_EQ(ArchiveUsers("scenes.ab"), 0) << "a discarded scene handle gives its archive back";
  EXPECT_EQ(ArchiveUsers("ui.ab"), 0);
}

TEST_F(ResourceManagerTest, SceneKitSwitchesTheActiveSceneAndReleasesThePreviousPath) {
  Scene given{};
  // SceneKit takes the bare scene name; the load runs under the path "Scenes/Stage", as the cache
  // check below shows.
  SceneKit::LoadSceneFromAssetBundle("Stage", [&](Scene scene) { given = scene; });
  ASSERT_TRUE(StepUntil([] { return SceneKit::ActiveScene().name() == "Stage"; }));
  EXPECT_TRUE(given.IsValid());
  SceneKit::LoadSceneFromAssetBundle("Other", nullptr);
  ASSERT_TRUE(StepUntil([] { return SceneKit::ActiveScene().name() == "Other"; }));
  // The new scene becomes active before the old one is gone, so one more frame is stepped before
  // looking for it.
  runtime->Step();
  EXPECT_FALSE(SceneManager::GetSceneByName("Stage").IsValid()) << "the previous scene is unloaded";
  EXPECT_EQ(manager().resourceCache.count("Scenes/Stage"), 0u);
  EXPECT_NE(GameObject::Find("OtherRoot"), nullptr);

  SceneKit::LoadSceneFromAssetBundle("Other", nullptr);  // reload of the active scene
  // The scene's name is the same before and after a reload, so it cannot show the switch. The old
  // root object can: its Ref turns null when the old copy is destroyed.
  const Ref<GameObject> old = GameObject::Find("OtherRoot");
  ASSERT_TRUE(StepUntil([&] { return !old; }));
  EXPECT_EQ(SceneKit::ActiveScene().name(), "Other");
  EXPECT_NE(GameObject::Find("OtherRoot"), nullptr);
  // Old and new copy use the same path, so releasing the old one must not take away the use that
  // belongs to the new one.
  EXPECT_EQ(ArchiveUsers("scenes.ab"), 1) << "the new copy keeps its archive";

  SceneKit::LoadSceneFromAssetBundle("Gone", nullptr);  // an archive that does not exist
  // A failed switch changes nothing that could be waited for, so the wait is on its error message.
  ASSERT_TRUE(StepUntil([&] { return Errors("[Assetbundle] can't load resoure:Scenes/Gone") == 1; }));
  EXPECT_EQ(SceneKit::ActiveScene().name(), "Other") << "a failed load leaves the active scene";
}

TEST_F(ResourceManagerTest, ASceneHandleDiscardedWhileLoadingLeavesItsNextUserAlone) {
  // Clears the idle handles, so that the one UnloadScene gives back is the next to be handed out.
  ObjectPool::Delete<QV::ResourceAsyncScene>();
  Scene first{};
  bool firstCalled = false;
  Async* handle = &AssetsInterface::LoadScene("Scenes/Stage", [&](Scene scene) {
    firstCalled = true;
    first = scene;
  });
  // Called before any frame has run, so the load of Stage is still under way when its handle is
  // given back.
  AssetsInterface::UnloadScene("Scenes/Stage");
  bool otherCalled = false;
  Async* next = &AssetsInterface::LoadScene("Scenes/Other", [&](Scene) { otherCalled = true; });
  ASSERT_EQ(next, handle) << "the pool hands the same handle out again";
  ASSERT_TRUE(StepUntil([&] { return otherCalled; }));
  // Stage may finish after Other; the extra frames let a late arrival show itself before the
  // checks.
  runtime->RunFrames(3);
  EXPECT_FALSE(firstCalled) << "the discarded load's callback never runs";
  // The reused handle must hold the scene of its second user, not the late Stage.
  EXPECT_EQ(dynamic_cast<QV::ResourceAsyncScene*>(next)->SceneObject().name(), "Other");
}

}  // namespace
