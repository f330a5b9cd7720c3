/*
 * Checks how SingletonMono and Manager supply one component per class inside a running runtime.
 * Hud gets its object made from nothing or adopts a component already added, while Spawner is
 * cloned from a template asset that the test writes first. Instance, Destroy and frame steps are
 * then mixed to show when an object is kept, replaced or really gone.
 */
#include "framework/app/SingletonMono.h"

#include <gtest/gtest.h>

#include "framework/app/Manager.h"
#include "framework/app/UpdateManager.h"
#include "platform/core/ClassRegistry.h"
#include "tests/support/TestRuntime.h"

namespace singletons {

class Hud : public SingletonMono<Hud> {
 public:
  void Awake() override {
    // The override replaces the base Awake, so it has to call it; the count then shows how often a
    // component woke.
    SingletonMono<Hud>::Awake();
    ++awakened;
  }
  int awakened = 0;
};

class Spawner : public Manager<Spawner> {
 public:
  void Init() override {}
  void UnInit() override {}
  int waves = 0;
};

// No template is written for this class, so its Instance() has nothing to clone.
class Absent : public Manager<Absent> {
 public:
  void Init() override {}
  void UnInit() override {}
};

}  // namespace singletons

PLATFORM_CLASS(singletons::Hud, "Test.Hud", Behaviour)
PLATFORM_CLASS(singletons::Spawner, "Test.Spawner", Behaviour, FIELD(waves))

namespace {

using singletons::Hud;

class SingletonMonoTest : public RuntimeTest {};

TEST_F(SingletonMonoTest, InstanceCreatesANamedObjectKeptAcrossLoads) {
  Hud& hud = Hud::Instance();
  EXPECT_EQ(hud.gameObject().name(), "Hud");  // the registered name without its namespace
  EXPECT_EQ(hud.awakened, 1);
  EXPECT_EQ(hud.gameObject().scene().handle, Scene::kLasting);
  // A second call hands back the same component, so no other object is made.
  EXPECT_EQ(&Hud::Instance(), &hud);
  EXPECT_EQ(QV::UpdateManager::Instance().gameObject().name(), "UpdateManager");
}

TEST_F(SingletonMonoTest, FirstComponentOfASceneBecomesTheInstance) {
  GameObject& first = GameObject::Create("first");
  Hud& held = first.AddComponent<Hud>();
  GameObject& second = GameObject::Create("second");
  Hud& extra = second.AddComponent<Hud>();
  // The component added first was adopted without an earlier call to Instance(), and its object
  // moved to the lasting scene. The later one stays an ordinary component.
  EXPECT_EQ(&Hud::Instance(), &held);
  EXPECT_EQ(first.scene().handle, Scene::kLasting);
  EXPECT_NE(second.scene().handle, Scene::kLasting);  // a plain component, not kept
  runtime->Step();
  EXPECT_TRUE(Ref<Hud>(extra));  // and not destroyed
}

TEST_F(SingletonMonoTest, DestroyThenInstanceGivesAFreshObject) {
  // Held through Ref, which turns empty when its object is destroyed; a plain reference could not
  // be tested after that.
  Ref<Hud> before = &Hud::Instance();
  Ref<GameObject> host = &before->gameObject();
  Hud::Destroy();
  // Asked for before a frame runs, so Destroy has to give up the old instance at once. The old
  // host object is checked only after the step.
  Hud& after = Hud::Instance();
  EXPECT_NE(&after, before.Get());
  runtime->Step();
  EXPECT_FALSE(host);
  EXPECT_EQ(&Hud::Instance(), &after);
  Hud::Destroy();
  Hud::Destroy();  // nothing left to destroy
}

TEST_F(SingletonMonoTest, ShowAndHideToggleTheObject) {
  Hud& hud = Hud::Instance();
  hud.Hide();
  EXPECT_FALSE(hud.gameObject().activeSelf());
  hud.Show();
  EXPECT_TRUE(hud.gameObject().activeSelf());
}

TEST_F(SingletonMonoTest, ManagerClonesItsTemplate) {
  // The file has to exist before the first Instance() call, which looks under Prefabs/ for the
  // class's name. The 3 differs from the default of 0, so finding it in the component proves that
  // the template was read. The clone takes the name "Spawner" in place of "Template".
  WriteAsset("resources/Prefabs/Spawner.object.json",
             R"({"name": "Template", "components": [{"class": "Test.Spawner", "waves": 3}]})");
  singletons::Spawner* spawner = singletons::Spawner::Instance();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->waves, 3);
  EXPECT_EQ(spawner->gameObject().name(), "Spawner");
  EXPECT_FALSE(spawner->gameObject().isTemplate());
  EXPECT_EQ(spawner->gameObject().scene().handle, Scene::kLasting);
  EXPECT_EQ(singletons::Spawner::Instance(), spawner);
  singletons::Spawner::Destroy();
  EXPECT_NE(singletons::Spawner::Instance(), spawner);
}

TEST_F(SingletonMonoTest, ManagerWithoutATemplateLogsAndGivesNull) {
  EXPECT_EQ(singletons::Absent::Instance(), nullptr);
  EXPECT_EQ(Errors("can't load manager template at path:Prefabs/Absent"), 1);
}

TEST_F(SingletonMonoTest, UpdateManagerCompletesAtOnce) {
  int completed = 0;
  bool progressed = false;
  QV::UpdateManager::Instance().Init([&] { ++completed; }, [&](float, std::string) { progressed = true; });
  // No frame has run since Init, so the completion callback was called inside it.
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(progressed);
  EXPECT_TRUE(QV::UpdateManager::Instance().proccess);
  QV::UpdateManager::Instance().Init(nullptr, nullptr);  // no callback to call
  EXPECT_EQ(completed, 1);
}

}  // namespace
