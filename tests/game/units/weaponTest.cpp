/*
 * Launches a projectile at a target and follows it frame by frame to its arrival or its early end.
 * Launch places it, then calls m_Start with the target and a callback that counts arrivals, the
 * sign that damage would be dealt. Refs to the projectile show when it is destroyed, as a Ref then
 * turns empty.
 */
#include <gtest/gtest.h>

#include "game/units/weapon.h"
#include "platform/core/GameObject.h"
#include "tests/support/TestRuntime.h"

namespace {

class weaponTest : public RuntimeTest {
 protected:
  weapon& Launch(GameObject& target, Vector3 from) {
    GameObject& go = GameObject::Create("Arrow");
    go.transform().SetPosition(from);
    weapon& w = go.AddComponent<weapon>();
    w.m_Start(target, [this] { ++arrivals; });
    return w;
  }
  int arrivals = 0;
};

TEST_F(weaponTest, FliesAnArcAndArrivesOnce) {
  GameObject& target = GameObject::Create("Target");
  target.transform().SetPosition({0, 0, 10});
  weapon& w = Launch(target, {0, 0, 0});
  Ref<GameObject> arrow = w.gameObject();
  // Each frame the projectile turns where it stands, then moves: its facing
  // is measured against the line of sight from where it turned.
  bool flattened = false;
  Vector3 turnedAt{0, 0, 0};
  // The first round runs before any step, so m_Start itself must already have tilted the
  // projectile. 240 frames, or 4 s, bound the flight.
  for (int frame = 0; frame < 240 && w.move_flag; ++frame) {
    const Vector3 sight = target.transform().position() - turnedAt;
    const float climb = Vector3::Angle(w.transform().forward(), sight);
    // The climb ends at a distance of 5.25. The extra 0.1 leaves out frames right at the change,
    // and any angle below 40 after it counts as flattened.
    if (sight.magnitude() > 5.25f + 0.1f) {
      EXPECT_NEAR(climb, 42, 1e-2f) << "far: climbs at 42 degrees to its line of sight";
    } else if (climb < 40) {
      flattened = true;
    }
    turnedAt = w.transform().position();
    runtime->Step();
  }
  EXPECT_TRUE(flattened);
  runtime->Step();
  EXPECT_EQ(arrivals, 1);
  EXPECT_EQ(w.transform().position(), target.transform().position());
  // The two runs enclose the 5 s mark, at 4.9 s and about 5.1 s.
  runtime->RunFor(4.9f);
  EXPECT_TRUE(arrow);
  runtime->RunFor(0.2f);
  EXPECT_FALSE(arrow) << "destroyed 5 s after arrival";
  EXPECT_EQ(arrivals, 1);
}

TEST_F(weaponTest, ATargetDestroyedInFlightEndsTheFlightWithoutDamage) {
  GameObject& target = GameObject::Create("Target");
  target.transform().SetPosition({0, 0, 10});
  Ref<GameObject> arrow = Launch(target, {0, 0, 0}).gameObject();
  runtime->RunFrames(10);
  Object::Destroy(target);
  runtime->RunFrames(2);
  EXPECT_FALSE(arrow);
  EXPECT_EQ(arrivals, 0);
}

}  // namespace
