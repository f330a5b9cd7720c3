// Bundle archives shared by user count, with their dependencies.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/pools/ObjectPool.h"
#include "framework/resources/AssetBundleManager.h"
#include "tests/framework/resources/ResourceFixture.h"

namespace {

using QV::AssetBundleAsync;
using QV::AssetBundleManager;

// Loads and unloads archives through the one AssetBundleManager and checks user counts, open
// archives and the reuse of handles. The constructor writes five archives and their manifest
// straight into the writable data folder; a test then calls Load, steps frames until the handle is
// done, and calls Unload. The manager's cache, the object pool and the list of open archives are
// shared state, read directly to see what a call changed. Handles come from the pool, so one that
// was given back can turn up again from a later Load.
class AssetBundleManagerTest : public ResourceFixture {
 protected:
  AssetBundleManagerTest() {
    for (const char* name : {"t.ab", "a.ab", "b.ab", "x.ab", "y.ab"})
      WriteBundle(name, {{std::string("content/") + name + ".object.json", Template(name)}});
    // b.ab is reached from t.ab twice, directly and through a.ab, which sets its count apart from
    // a.ab's. x.ab and y.ab stand alone.
    WriteManifest({{"t.ab", {"a.ab", "b.ab"}}, {"a.ab", {"b.ab"}}, {"b.ab", {}}, {"x.ab", {}}, {"y.ab", {}}});
  }

  AssetBundleManager& manager() { return AssetBundleManager::Instance(); }
  [[nodiscard]] int Count(const std::string& name) {
    // Uses find, not operator[], so that asking for a count never adds an entry to the cache; an
    // absent archive counts as 0.
    const auto it = manager().bundleCache.find(name);
    return it == manager().bundleCache.end() ? 0 : it->second->refCount;
  }
  [[nodiscard]] std::vector<int> Counts() { return {Count("t.ab"), Count("a.ab"), Count("b.ab")}; }
  bool Done(const AssetBundleAsync& handle) {
    return StepUntil([&] { return handle.isDone(); });
  }
  static std::size_t OpenBundles() { return AssetBundle::GetAllLoadedAssetBundles().size(); }
};

TEST_F(AssetBundleManagerTest, DependenciesAreCountedOncePerPathAndReleasedTogether) {
  const std::size_t idle = ObjectPool::IdleCount<AssetBundleAsync>();
  AssetBundleAsync& t = manager().Load("t.ab");
  // One load gives t.ab 1 and a.ab 1, but b.ab 2: once for t.ab and once for a.ab. The second load
  // below doubles all three to 2, 2, 4.
  EXPECT_EQ(Counts(), (std::vector<int>{1, 1, 2}));
  // b.ab is counted twice but listed once, so the list holds two handles, not three.
  ASSERT_EQ(t.denpentBundles.size(), 2u);
  EXPECT_EQ(t.denpentBundles[0]->bundleUrl(), "b.ab") << "every archive after the ones it depends on";
  EXPECT_EQ(&manager().Load("t.ab"), &t);
  EXPECT_EQ(Counts(), (std::vector<int>{2, 2, 4}));
  ASSERT_TRUE(Done(t));
  EXPECT_TRUE(t.assetbundle);
  EXPECT_TRUE(t.denpentBundles[0]->isDone() && t.denpentBundles[1]->isDone());
  EXPECT_EQ(OpenBundles(), 3u) << "each archive is opened once";

  manager().Unload(&t);
  EXPECT_EQ(Counts(), (std::vector<int>{1, 1, 2}));
  EXPECT_EQ(OpenBundles(), 3u);
  manager().Unload(&t);
  EXPECT_TRUE(manager().bundleCache.empty());
  EXPECT_EQ(OpenBundles(), 0u);
  // Three handles come back. With 1 idle at the start, two had to be made and 3 end up idle; with
  // 5 at the start, the same 5 are idle again.
  EXPECT_EQ(ObjectPool::IdleCount<AssetBundleAsync>(), std::max<std::size_t>(idle, 3));
}

TEST_F(AssetBundleManagerTest, AnArchiveWithoutDependenciesIsDoneWhenItsFileHasOpened) {
  AssetBundleAsync& x = manager().Load("x.ab");
  EXPECT_FALSE(x.isDone());
  EXPECT_FLOAT_EQ(x.progress(), 0.0f);
  ASSERT_TRUE(Done(x));
  ASSERT_TRUE(x.assetbundle);
  EXPECT_EQ(x.assetbundle->bundleName(), "x.ab");
  EXPECT_TRUE(x.assetbundle->Contains("x"));
}

TEST_F(AssetBundleManagerTest, AHandleGivenBackWhileLoadingLeavesItsNextUserAlone) {
  ObjectPool::Delete<AssetBundleAsync>();  // so that the next hand-out is the handle given back
  AssetBundleAsync* first = &manager().Load("x.ab");
  // Held separately because the handle is about to serve another archive, while the test must
  // still learn when this request ends.
  const Ref<AssetBundleCreateRequest> late = first->request();
  ASSERT_TRUE(late);
  manager().Unload(first);
  EXPECT_TRUE(manager().bundleCache.empty()) << "removed at once";
  AssetBundleAsync& next = manager().Load("y.ab");
  ASSERT_EQ(&next, first) << "the pool hands the same object out again";
  ASSERT_TRUE(Done(next));
  ASSERT_TRUE(next.assetbundle);
  EXPECT_EQ(next.assetbundle->bundleName(), "y.ab");
  EXPECT_EQ(next.refCount, 1);
  // A request that was destroyed reads as null, which counts as ended just like one that is done.
  ASSERT_TRUE(StepUntil([&] { return !late || late->isDone(); }));
  EXPECT_EQ(OpenBundles(), 1u) << "the late x.ab was closed as it arrived";
  // Asked again after x.ab's request has ended, since the first check may have run before it
  // arrived.
  EXPECT_EQ(next.assetbundle->bundleName(), "y.ab");
}

TEST_F(AssetBundleManagerTest, AHandleBackInThePoolLoadsItsArchiveAgain) {
  AssetBundleAsync& x = manager().Load("x.ab");
  ASSERT_TRUE(Done(x));
  manager().Unload(&x);
  EXPECT_EQ(OpenBundles(), 0u);
  AssetBundleAsync& again = manager().Load("x.ab");
  // The reused handle must not carry over the done state of its earlier load.
  EXPECT_FALSE(again.isDone());
  ASSERT_TRUE(Done(again));
  EXPECT_TRUE(again.assetbundle);
  EXPECT_EQ(OpenBundles(), 1u);
}

TEST_F(AssetBundleManagerTest, AMissingOrRefusedArchiveIsDoneWithoutOne) {
  AssetBundleAsync& missing = manager().Load("missing.ab");
  ASSERT_TRUE(Done(missing));
  EXPECT_FALSE(missing.assetbundle);
  for (const char* hostile : {"../x.ab", "/tmp/x.ab", "Android/../../x.ab", "C:\\x.ab"}) {
    AssetBundleAsync& refused = manager().Load(hostile);
    // No frame is stepped before this check: a refused name is done by the time Load returns.
    EXPECT_TRUE(refused.isDone()) << hostile;
    EXPECT_FALSE(refused.assetbundle) << hostile;
    manager().Unload(&refused);
  }
  EXPECT_EQ(Errors("refused an archive name outside the data folder"), 4);
}

TEST_F(AssetBundleManagerTest, DependenciesReadTheManifestOnFirstUse) {
  QV::AssetBundleDependent table;
  EXPECT_FALSE(table.manifest);
  // b.ab comes first because a.ab depends on it, and it appears once although two paths lead to
  // it.
  EXPECT_EQ(table.GetDependent("t.ab"), (std::vector<std::string>{"b.ab", "a.ab"}));
  EXPECT_TRUE(table.manifest);
  EXPECT_EQ(OpenBundles(), 0u) << "the manifest archive is closed, its manifest kept";
  // A second reference to the same manifest: it turns null only if UnInit destroys the object
  // rather than just dropping the table's own reference.
  const Ref<AssetBundleManifest> manifest = table.manifest;
  table.UnInit();
  EXPECT_FALSE(table.manifest);
  EXPECT_FALSE(manifest) << "destroyed";
}

}  // namespace
