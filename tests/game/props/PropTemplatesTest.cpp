// The shipped gate, trap and prop templates: they load, keep their volumes out
// of the path drawing's way and work on a marching wave.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/props/GearDestory.h"
#include "platform/camera/Camera.h"
#include "platform/core/AssetDatabase.h"
#include "platform/core/Instantiate.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "tests/game/props/PropsFixture.h"

namespace {

// Names are given without the folder and the .object.json ending, because Place adds both.
const char* const kVolumes[] = {"Door_Add",      "Door_Decrease",   "Door_Multiple", "Trap_Pendulum",
                                "Trap_Spinner",  "Trap_SlidingSaw", "Gear_Breakable"};

class PropTemplatesTest : public PropsTest {
 protected:
  // Copies the shipped templates beside the unit assets that PropsTest has already written, so
  // AssetDatabase finds both under one content folder. The props folder has to be made first,
  // since copy_file does not create missing parents.
  PropTemplatesTest() {
    const auto shipped = std::filesystem::path(BASTION_SOURCE_DIR) / "assets" / "props";
    std::filesystem::create_directories(content.path() / "props");
    for (const auto& file : std::filesystem::directory_iterator(shipped))
      std::filesystem::copy_file(file.path(), content.path() / "props" / file.path().filename());
  }
  // Loads a template by its short name and moves only the instance made from it. The cast gives
  // null for a missing file as well as for an asset that is not a GameObject, and the assert stops
  // the test in both cases.
  static GameObject& Place(const std::string& name, Vector3 at) {
    auto* source = dynamic_cast<GameObject*>(AssetDatabase::Load("props/" + name + ".object.json"));
    PLATFORM_ASSERT(source, "missing prop template");
    GameObject& prop = Instantiate(*source);
    prop.transform().SetPosition(at);
    return prop;
  }
  // A marching wave of one from the start point, with nobody to stop it.
  void March() {
    // The player count is left at its default of 0, so no warriors are waited for.
    StartWave(1);
    Enemy::mStart = true;
  }
};

TEST_F(PropTemplatesTest, EveryTemplateLoadsCleanly) {
  for (const auto& file : std::filesystem::directory_iterator(content.path() / "props")) {
    SCOPED_TRACE(file.path().filename().string());
    EXPECT_NE(dynamic_cast<GameObject*>(AssetDatabase::Load("props/" + file.path().filename().string())), nullptr);
  }
  // Read after the loop, so a template that yields an object but raises errors on the way still
  // fails.
  EXPECT_EQ(Errors(), 0);
}

TEST_F(PropTemplatesTest, VolumesLetThePathDrawingThrough) {
  GameObject& ground = GameObject::Create("Ground");
  // The centre lies half the 0.1 thickness below zero, so the top face of a unit box scaled this
  // way is at y = 0, the height at which the spheres below are centred.
  ground.transform().SetPosition({0, -0.05f, 0});
  ground.transform().SetLocalScale({40, 0.1f, 40});
  ground.AddComponent<BoxCollider>();
  for (const char* name : kVolumes) {
    SCOPED_TRACE(name);
    GameObject& prop = Place(name, Vector3::zero);
    runtime->Step();
    for (Collider* volume : prop.GetComponentsInChildren<Collider>()) {
      EXPECT_TRUE(volume->isTrigger);
      EXPECT_EQ(volume->gameObject().layer(), LayerMask::kIgnoreRaycast);
    }
    // Covers 17 by 9 points, 153 rays per prop. The step of 0.5 is exact in binary, so the loops
    // do reach 4 and 2.
    for (float x = -4; x <= 4; x += 0.5f)
      for (float z = -2; z <= 2; z += 0.5f) {
        RaycastHit hit;
        // An ASSERT, because hit holds no collider to read on the next line when the ray misses.
        ASSERT_TRUE(Physics::Raycast(Ray({x, 20, z}, Vector3::down), hit));
        EXPECT_EQ(hit.collider->gameObject().name(), "Ground") << x << ", " << z;
        // The mask selects layer 8 alone. The sphere also touches the ground, which must not count
        // as an obstacle.
        EXPECT_FALSE(Physics::CheckSphere({x, 0, z}, 0.3f, 1 << 8)) << "no obstacle for the markers";
      }
    for (Graphic* graphic : prop.GetComponentsInChildren<Graphic>()) EXPECT_FALSE(graphic->raycastTarget);
    // The next prop is placed at the same origin, so this one has to be gone at once or its
    // volumes would be tested again under another name.
    Object::DestroyImmediate(&prop);
  }
}

TEST_F(PropTemplatesTest, GatesShowTheirEffectAndTakeTheCountGiven) {
  GameObject& eye = GameObject::Create("Main Camera");
  eye.SetTag("MainCamera");
  // 30 up and 30 back with a pitch of 45 degrees aims the camera at the origin, where the middle
  // gate stands.
  eye.transform().SetPosition({0, 30, -30});
  eye.transform().SetLocalEulerAngles({45, 0, 0});
  eye.AddComponent<Camera>();
  GameObject& add = Place("Door_Add", {-8, 0, 0});
  GameObject& decrease = Place("Door_Decrease", {0, 0, 0});
  GameObject& multiple = Place("Door_Multiple", {8, 0, 0});
  runtime->Step();
  auto caption = [](const GameObject& gate) { return gate.GetComponentInChildren<Text>()->text; };
  EXPECT_EQ(caption(add), "+5");
  EXPECT_EQ(caption(decrease), "-3");
  EXPECT_EQ(caption(multiple), "x2");
  // Changed after the first step has already drawn "+5", so the test shows that the caption
  // follows mCount later on and is not fixed at the start.
  add.GetComponent<Door>()->mCount = 8;
  runtime->Step();
  EXPECT_EQ(caption(add), "+8");
}

struct GateRun {
  const char* gate;
  std::size_t after;  // enemies once the wave of one has run through
};

// Joins the template fixture with the parameter interface, so one test body can use Place and
// March and also read its gate through GetParam.
class GateRunTest : public PropTemplatesTest, public ::testing::WithParamInterface<GateRun> {};

TEST_P(GateRunTest, AMarchingEnemyRunsThroughTheGate) {
  March();
  Place(GetParam().gate, {0, 0, 12});
  // Stops early should gates ever set each other off again: the count would explode.
  for (int frame = 0; frame < 90 && enemies().size() <= 20; ++frame) runtime->Step();
  // A run cut short by the limit of 20 fails here, as the largest count wanted is 6.
  EXPECT_EQ(enemies().size(), GetParam().after);
}

// From one enemy, +5 gives 6, -3 stops at 0 instead of going to -2, and x2 gives 2. The last
// argument names each case after its gate, which works because template names hold only letters
// and underscores.
INSTANTIATE_TEST_SUITE_P(Gates, GateRunTest,
                         ::testing::Values(GateRun{"Door_Add", 6}, GateRun{"Door_Decrease", 0},
                                           GateRun{"Door_Multiple", 2}),
                         [](const auto& info) { return std::string(info.param.gate); });

TEST_F(PropTemplatesTest, TheSpinnerKillsAnEnemyRunningOverIt) {
  March();
  Place("Trap_Spinner", {0, 0, 10});
  // The time has to cover the march to z = 10 as well as the hit.
  runtime->RunFor(2.5f);
  EXPECT_EQ(director().EnemyManager_->killCount, 1);
}

TEST_F(PropTemplatesTest, ThePendulumKillsAnEnemyStandingUnderIt) {
  // March is not used, so the test does not set Enemy::mStart and puts the enemy under the
  // pendulum by hand.
  StartWave(1);
  Place("Trap_Pendulum", {20, 0, 0});
  enemies()[0]->transform().SetPosition({20, 0, 0});
  runtime->RunFor(2);
  EXPECT_EQ(director().EnemyManager_->killCount, 1);
}

TEST_F(PropTemplatesTest, TheSlidingSawKillsAnEnemyOnItsRail) {
  StartWave(1);
  Place("Trap_SlidingSaw", {20, 0, 0});
  // The enemy stands 3 units along x from the template's own position, on the stretch the saw is
  // expected to slide over.
  enemies()[0]->transform().SetPosition({23, 0, 0});
  runtime->RunFor(3);
  EXPECT_EQ(director().EnemyManager_->killCount, 1);
}

TEST_F(PropTemplatesTest, AWarriorBreaksTheGear) {
  StartWave(1, 1);
  GameObject& gear = Place("Gear_Breakable", {20, 0, 0});
  players()[0]->transform().SetPosition({20, 0, 0});
  runtime->RunFrames(3);
  // Breaking removes the child "Gear" and shows "BrokenGear", and no GearDestory is left to answer
  // a second touch.
  EXPECT_EQ(gear.transform().Find("Gear"), nullptr);
  EXPECT_TRUE(gear.transform().Find("BrokenGear")->gameObject().activeSelf());
  EXPECT_EQ(gear.GetComponentInChildren<GearDestory>(), nullptr);
}

}  // namespace
