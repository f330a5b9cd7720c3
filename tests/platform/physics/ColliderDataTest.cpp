/*
 * Loads a template with a capsule and a body from JSON, clones it into a trigger box, and checks
 * that the clone has the template's values. The template itself must stay out of the physics
 * world, while the clone must answer queries at once and set off the trigger when steps run.
 */
#include <gtest/gtest.h>

#include "platform/core/AssetDatabase.h"
#include "platform/core/Instantiate.h"
#include "platform/physics/Physics.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

class Counter : public Behaviour {
 public:
  int entered = 0;
  void OnTriggerEnter(Collider&) override { ++entered; }
};

using ColliderDataTest = PhysicsFixture;

TEST_F(ColliderDataTest, TemplatesCarryCollidersAndBodiesIntoTheirClones) {
  WriteAsset("templates/Enemy.object.json", R"({"name": "Enemy", "tag": "Enemy", "components": [
    {"class": "CapsuleCollider", "center": [0, 1, 0], "radius": 0.4, "height": 2, "direction": 1},
    {"class": "Rigidbody", "mass": 3, "useGravity": false, "isKinematic": true}]})");
  auto* enemy = dynamic_cast<GameObject*>(AssetDatabase::Load("templates/Enemy.object.json"));
  ASSERT_NE(enemy, nullptr);
  // The template's capsule would be centred exactly here, so a hit would mean it had joined the
  // world.
  EXPECT_FALSE(Physics::CheckSphere({0, 1, 0}, 0.1f)) << "a template takes no part";

  auto& door = Box("Door", {0, 1, 10}, {4, 2, 1});
  door.isTrigger = true;
  Counter& counter = door.gameObject().AddComponent<Counter>();
  // The capsule's own offset of 1 in y puts its centre at (0, 1, 10), the centre of the door.
  GameObject& clone = Instantiate(*enemy, Vector3{0, 0, 10}, Quaternion::identity);
  auto* capsule = clone.GetComponent<CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  EXPECT_FLOAT_EQ(capsule->radius, 0.4f);
  EXPECT_EQ(capsule->center, Vector3(0, 1, 0));
  ASSERT_NE(capsule->attachedRigidbody(), nullptr);
  EXPECT_FLOAT_EQ(capsule->attachedRigidbody()->mass, 3);
  EXPECT_TRUE(capsule->attachedRigidbody()->isKinematic);

  // Asked before any step has run, so the clone must be in the world as soon as it is made.
  EXPECT_EQ(Physics::OverlapSphere({0, 1.5f, 10}, 0.01f).size(), 2u) << "the clone's capsule inside the door";
  runtime->RunFor(0.1f);
  // The door has no body; the clone's kinematic one is what lets the pair report.
  EXPECT_EQ(counter.entered, 1);
}

}  // namespace
