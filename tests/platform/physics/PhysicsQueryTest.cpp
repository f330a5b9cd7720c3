/*
 * Asks ray and sphere queries of a fixed scene and checks which colliders they find, at what
 * distance and with what normal. The constructor builds the scene anew for each test, and the
 * cases refer to its objects by name. No test here lets time pass, so a query must itself take
 * account of objects that were just moved, switched off or destroyed.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

constexpr int kTriggerLayer = 9;
// Each layer is one bit of the mask; this sets all of them but bit 9, so rays pass through Sensor.
constexpr int kAllButTriggers = ~(1 << kTriggerLayer);

// A field of shapes along +z, each with a name the cases refer to.
class PhysicsQueryTest : public PhysicsFixture {
 protected:
  PhysicsQueryTest() {
    Sphere("Ball", {0, 0, 10}, 1);
    Box("Crate", {0, 0, 20}, {2, 2, 2});
    Capsule("Pill", {5, 0, 10}, 0.5f, 2);
    Sphere("Sensor", {0, 0, 5}, 1, kTriggerLayer).isTrigger = true;
    Sphere("Hidden", {-5, 0, 10}, 1, LayerMask::kIgnoreRaycast);
    // Turned by 45 degrees, the box points an edge at -z, about 1.414 in front of its centre, at z
    // = 8.586.
    Box("Turned", {10, 0, 10}, {2, 2, 2}).transform().SetEulerAngles({0, 45, 0});
    GameObject& big = At("Big", {0, 10, 10});
    big.transform().SetLocalScale({2, 2, 2});
    // The scale of 2 doubles this to a radius of 1 in the world, so a ray along z from z = 0 hits
    // at 9.
    big.AddComponent<SphereCollider>().radius = 0.5f;
  }

  // Sorted because the order in which OverlapSphere returns colliders is not part of what the
  // tests check.
  static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
    std::vector<std::string> names;
    for (Collider* c : colliders) names.push_back(c->name());
    std::sort(names.begin(), names.end());
    return names;
  }
};

// When no hit is expected, distance and normal are placeholders that are not compared.
struct RayCase {
  const char* what;
  Vector3 origin, direction;
  float maxDistance;
  int mask;
  const char* expected;  // nullptr: no hit
  float distance;
  Vector3 normal;
};

TEST_F(PhysicsQueryTest, RaycastFindsTheNearestColliderOnTheMask) {
  const float inf = Mathf::Infinity;
  const int all = Physics::AllLayers, byDefault = Physics::DefaultRaycastLayers;
  // Each component of a unit vector at 45 degrees, about 0.707; 1 / h is the square root of 2.
  const float h = std::sqrt(0.5f);
  // Distances go to the surface: Ball's centre is at 10 and its radius is 1, hence 9. For the
  // turned box, the ray runs 0.5 beside the edge at z = 8.586 and meets the slanted face 0.5
  // later, at 9.086. The slanted ray starts 3 times the root of 2 from Ball's centre, about 4.243,
  // and hits at 3.243.
  const RayCase cases[] = {
      {"a trigger is hit first", {0, 0, 0}, {0, 0, 1}, inf, byDefault, "Sensor", 4, {0, 0, -1}},
      {"the mask skips it: nearest solid", {0, 0, 0}, {0, 0, 1}, inf, kAllButTriggers, "Ball", 9, {0, 0, -1}},
      {"too short", {0, 0, 0}, {0, 0, 1}, 3.9f, byDefault, nullptr, 0, {}},
      {"pointing away", {0, 0, 0}, {0, 0, -1}, inf, byDefault, nullptr, 0, {}},
      {"capsule side", {5, 0, 0}, {0, 0, 1}, inf, byDefault, "Pill", 9.5f, {0, 0, -1}},
      {"capsule end from above", {5, 5, 10}, {0, -1, 0}, inf, byDefault, "Pill", 4, {0, 1, 0}},
      {"Ignore Raycast skipped by default", {-5, 0, 0}, {0, 0, 1}, inf, byDefault, nullptr, 0, {}},
      {"Ignore Raycast hit when asked", {-5, 0, 0}, {0, 0, 1}, inf, all, "Hidden", 9, {0, 0, -1}},
      {"turned box face", {10.5f, 0, 0}, {0, 0, 1}, inf, byDefault, "Turned", 10.5f - 1 / h, {h, 0, -h}},
      {"origin inside: the next one", {0, 0, 10}, {0, 0, 1}, inf, byDefault, "Crate", 9, {0, 0, -1}},
      {"scaled sphere", {0, 10, 0}, {0, 0, 1}, inf, byDefault, "Big", 9, {0, 0, -1}},
      {"a slanted ray", {0, 3, 7}, {0, -1, 1}, inf, byDefault, "Ball", std::sqrt(2.0f) * 3 - 1, {0, h, -h}},
  };
  for (const RayCase& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    const bool found = Physics::Raycast(Ray(c.origin, c.direction), hit, c.maxDistance, c.mask);
    ASSERT_EQ(found, c.expected != nullptr);
    if (!found) continue;
    EXPECT_EQ(hit.collider->name(), c.expected);
    EXPECT_EQ(hit.gameObject(), &hit.collider->gameObject());
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // Holds for the slanted ray too, whose direction is not of length 1: hit.distance and GetPoint
    // must both measure in world units.
    EXPECT_TRUE((hit.point - Ray(c.origin, c.direction).GetPoint(hit.distance)).magnitude() < 1e-4f);
    EXPECT_NEAR((hit.normal - c.normal).magnitude(), 0, 1e-3f);
  }
}

TEST_F(PhysicsQueryTest, SphereQueriesFindWhatTheSphereTouches) {
  using NameList = std::vector<std::string>;
  struct Case {
    const char* what;
    Vector3 center;
    float radius;
    int mask;
    NameList expected;
  };
  const int all = Physics::AllLayers;
  // Several cases stand just either side of touching. From z = 8.5, a radius of 0.6 reaches 9.1,
  // past Ball's front at 9, and 0.4 stops at 8.9. The last sphere spans 5.9 to 9.1 and so catches
  // Sensor, which ends at 6, and Ball.
  const Case cases[] = {
      {"reaches the ball only", {0, 0, 8.5f}, 0.6f, all, {"Ball"}},
      {"falls short", {0, 0, 8.5f}, 0.4f, all, {}},
      {"a point inside a box", {0, 0.5f, 20.5f}, 0, all, {"Crate"}},
      {"a trigger counts", {0, 0, 5}, 0.1f, all, {"Sensor"}},
      {"unless masked out", {0, 0, 5}, 0.1f, kAllButTriggers, {}},
      {"the turned box's corner", {10, 0, 10 - std::sqrt(2.0f) - 0.05f}, 0.1f, all, {"Turned"}},
      {"just off the corner", {10, 0, 10 - std::sqrt(2.0f) - 0.05f}, 0.04f, all, {}},
      {"capsule side", {5.6f, 0, 10}, 0.15f, all, {"Pill"}},
      {"above the capsule's end", {5, 1.2f, 10}, 0.15f, all, {}},
      {"two at once", {0, 0, 7.5f}, 1.6f, all, {"Ball", "Sensor"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Names(Physics::OverlapSphere(c.center, c.radius, c.mask)), c.expected);
    // The mask is passed to both calls because their default masks differ, as the next test shows.
    EXPECT_EQ(Physics::CheckSphere(c.center, c.radius, c.mask), !c.expected.empty());
  }
}

TEST_F(PhysicsQueryTest, CheckSphereSkipsIgnoreRaycastByDefaultOverlapSphereDoesNot) {
  EXPECT_FALSE(Physics::CheckSphere({-5, 0, 10}, 0.5f));
  EXPECT_EQ(Names(Physics::OverlapSphere({-5, 0, 10}, 0.5f)), std::vector<std::string>{"Hidden"});
}

TEST_F(PhysicsQueryTest, QueriesSeeTransformsAsTheyAreNow) {
  GameObject& ball = *GameObject::Find("Ball");
  // Puts Ball behind Crate. If the old place were still used, the ray would hit Ball at distance
  // 9.
  ball.transform().SetPosition({0, 0, 30});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, Mathf::Infinity, kAllButTriggers));
  EXPECT_EQ(hit.collider->name(), "Crate");
  EXPECT_TRUE(Physics::CheckSphere({0, 0, 30}, 0.1f));
}

TEST_F(PhysicsQueryTest, InactiveObjectsAndDisabledCollidersAreNotSeen) {
  GameObject::Find("Ball")->SetActive(false);
  // Only the collider is switched off; the object stays active, so it can be found by name again
  // below.
  GameObject::Find("Crate")->GetComponent<Collider>()->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100, kAllButTriggers));
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 10}, 1.5f));

  auto* crate = GameObject::Find("Crate")->GetComponent<Collider>();
  // The collider must be back for the very next query, with no step in between.
  crate->SetEnabled(true);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100, kAllButTriggers));
  EXPECT_EQ(hit.collider, crate);
}

TEST_F(PhysicsQueryTest, DestroyedCollidersLeaveTheWorld) {
  // Crate is behind Ball on the same ray, so hitting it shows that Ball no longer blocks the way.
  Object::DestroyImmediate(GameObject::Find("Ball"));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, 100, kAllButTriggers));
  EXPECT_EQ(hit.collider->name(), "Crate");
}

TEST_F(PhysicsQueryTest, BadArgumentsFindNothing) {
  // The centre is that of Ball, so the negative radius is the only reason to find nothing. A
  // radius of 0, by contrast, is valid and tests a point.
  EXPECT_FALSE(Physics::CheckSphere({0, 0, 10}, -1));
  EXPECT_TRUE(Physics::OverlapSphere({NAN, 0, 10}, 1).empty());
  // One error for the negative radius and one for the NaN centre.
  EXPECT_EQ(Errors("sphere query"), 2);
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0}), 100));
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), -1.0f));
}

}  // namespace
