/*
 * Checks when objects and components really go away and what their handles say afterwards. Destroy
 * only marks its target, which goes at the end of the frame or once a delay has passed, while
 * DestroyImmediate acts at once. The tests watch through Ref handles, which read as empty after
 * the target is gone, and count OnDestroy calls.
 */
#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "tests/support/TestRuntime.h"

namespace {

// Kept outside the component because it is read after the components are gone. The fixture's
// constructor resets it, since tests in one process share it.
int destroyed = 0;

struct Counted : Behaviour {
  void OnDestroy() override { ++destroyed; }
};

class DestroyTest : public RuntimeTest {
 protected:
  DestroyTest() { destroyed = 0; }
};

TEST_F(DestroyTest, HandleEmptiesAtTheEndOfTheFrame) {
  GameObject& go = GameObject::Create("A");
  Ref<GameObject> ref(go);
  Ref<Counted> component(go.AddComponent<Counted>());
  Object::Destroy(&go);
  EXPECT_TRUE(ref) << "destroy is deferred to the end of the frame";
  runtime->Step();
  EXPECT_FALSE(ref);
  EXPECT_TRUE(ref == nullptr);
  EXPECT_FALSE(component);
  EXPECT_EQ(destroyed, 1);
}

// At 1/60 s a frame, 29 frames make 0.483 s and the 30th reaches the delay of 0.5 s.
TEST_F(DestroyTest, DelayedDestroyComesDueOnGameTime) {
  GameObject& go = GameObject::Create("A");
  Ref<GameObject> ref(go);
  Object::Destroy(&go, 0.5f);
  runtime->RunFrames(29);
  EXPECT_TRUE(ref) << "not before the delay has passed";
  runtime->Step();
  EXPECT_FALSE(ref) << "in the frame in which 0.5 s have passed";
}

// A full second passes with game time stopped, ten times the delay, and the object must survive
// it. The countdown goes on once the time scale is back at 1.
TEST_F(DestroyTest, DelayedDestroyWaitsWhileTimeIsStopped) {
  Ref<GameObject> ref(GameObject::Create("A"));
  Object::Destroy(ref.Get(), 0.1f);
  Time::timeScale = 0;
  runtime->RunFor(1.0f);
  EXPECT_TRUE(ref);
  Time::timeScale = 1;
  runtime->RunFor(0.2f);
  EXPECT_FALSE(ref);
}

TEST_F(DestroyTest, DestroyingAnObjectTakesItsChildrenAndComponents) {
  GameObject& parent = GameObject::Create("Parent");
  GameObject& child = GameObject::Create("Child");
  child.transform().SetParent(&parent.transform());
  Ref<GameObject> childRef(child);
  Ref<Counted> childComponent(child.AddComponent<Counted>());
  parent.AddComponent<Counted>();
  Object::DestroyImmediate(&parent);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(childComponent);
  // One call from the child's component and one from the parent's.
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(runtime->objectCount(), 0u);
}

TEST_F(DestroyTest, DestroyingAComponentKeepsItsObject) {
  GameObject& go = GameObject::Create("A");
  Ref<Counted> component(go.AddComponent<Counted>());
  Object::Destroy(component.Get());
  runtime->Step();
  EXPECT_FALSE(component);
  EXPECT_EQ(go.GetComponent<Counted>(), nullptr);
  EXPECT_EQ(destroyed, 1);
}

// A new object may take the place of the destroyed one. The old handle must stay empty all the
// same, so its key has to differ from that of a handle to the new object.
TEST_F(DestroyTest, ReusedSlotDoesNotReviveOldHandles) {
  Ref<GameObject> old(GameObject::Create("Old"));
  Object::DestroyImmediate(old.Get());
  GameObject& fresh = GameObject::Create("Fresh");
  EXPECT_FALSE(old);
  EXPECT_TRUE(Ref<GameObject>(fresh));
  EXPECT_NE(old.Key(), Ref<GameObject>(fresh).Key());
}

TEST_F(DestroyTest, DontDestroyOnLoadMovesARootToTheLastingScene) {
  GameObject& go = GameObject::Create("Keep");
  Object::DontDestroyOnLoad(&go);
  EXPECT_EQ(go.scene().handle, Scene::kLasting);
  // An object parented later follows its root into the lasting scene without a call of its own.
  GameObject& child = GameObject::Create("Child");
  child.transform().SetParent(&go.transform());
  EXPECT_EQ(child.scene().handle, Scene::kLasting);
}

}  // namespace
