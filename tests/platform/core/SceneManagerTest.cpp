/*
 * Loads and unloads scenes by name and checks which objects survive. The fixture writes two scenes
 * with one object each, so GameObject::Find on "InA" or "InB" tells whether a scene's content is
 * present. Direct loads are checked right after the call, while the async ones need frames to pass
 * and can be awaited from a routine or polled through isDone().
 */
#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/SceneManager.h"
#include "tests/support/TestRuntime.h"

namespace {

class SceneManagerTest : public RuntimeTest {
 protected:
  SceneManagerTest() {
    WriteAsset("scenes/A.scene.json", R"({"objects": [{"name": "InA"}]})");
    WriteAsset("scenes/B.scene.json", R"({"objects": [{"name": "InB"}]})");
  }
};

TEST_F(SceneManagerTest, SingleReplacesAdditiveAddsLastingStays) {
  GameObject& kept = GameObject::Create("Kept");
  // The object must be marked before the first load, since a single load clears away what isn't
  // marked.
  Object::DontDestroyOnLoad(&kept);
  SceneManager::LoadScene("A");
  SceneManager::LoadScene("B", LoadSceneMode::Additive);
  // Two scenes, so the lasting object doesn't add one to the count. An additive load also leaves
  // the active scene as it was.
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
  EXPECT_TRUE(SceneManager::SetActiveScene(SceneManager::GetSceneByName("B")));
  // New objects go to the active scene, now B, which is why "New" disappears together with "InB"
  // at the next single load.
  EXPECT_EQ(GameObject::Create("New").scene().name(), "B");
  SceneManager::LoadScene("A");
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(GameObject::Find("InB"), nullptr);
  EXPECT_EQ(GameObject::Find("New"), nullptr);
  EXPECT_NE(GameObject::Find("InA"), nullptr);
  EXPECT_NE(GameObject::Find("Kept"), nullptr);
}

struct Loader : Behaviour {
  bool done = false;
  int frameDone = 0;
  Routine LoadB() {
    co_await SceneManager::LoadSceneAsync("B", LoadSceneMode::Additive);
    // Looking for the object at the moment of resuming shows that the await ends after the scene's
    // objects exist, not just when loading starts.
    done = GameObject::Find("InB") != nullptr;
    frameDone = Runtime::Current().frameCount();
  }
};

TEST_F(SceneManagerTest, AsyncLoadCompletesAcrossFramesAndCanBeAwaited) {
  SceneManager::LoadScene("A");
  GameObject& host = GameObject::Create("Host");
  Object::DontDestroyOnLoad(&host);
  Loader& loader = host.AddComponent<Loader>();
  loader.StartRoutine(loader.LoadB());
  // One frame isn't enough to finish the load; after three more it must be complete.
  runtime->Step();
  EXPECT_FALSE(loader.done);
  runtime->RunFrames(3);
  EXPECT_TRUE(loader.done);
  Ref<AsyncOperation> unload = SceneManager::UnloadSceneAsync("B");
  ASSERT_TRUE(unload);
  runtime->Step();
  EXPECT_TRUE(unload->isDone());
  EXPECT_EQ(GameObject::Find("InB"), nullptr);
}

TEST_F(SceneManagerTest, MissingSceneIsAnErrorAndChangesNothing) {
  SceneManager::LoadScene("A");
  // A single load would normally replace A. As the name can't be found, A has to stay, so nothing
  // may be unloaded before the lookup succeeds.
  SceneManager::LoadScene("Nowhere");
  EXPECT_EQ(Errors("Scene 'Nowhere' couldn't be loaded"), 1);
  EXPECT_NE(GameObject::Find("InA"), nullptr);
}

}  // namespace
