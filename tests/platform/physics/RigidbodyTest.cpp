#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

class RigidbodyTest : public PhysicsFixture {
 protected:
  Rigidbody& Free(float mass) {
    Rigidbody& body = Body(Sphere("Body", {0, 0, 0}, 0.5f));
    body.mass = mass;
    return body;
  }
  void OneSubStep() { runtime->Service<PhysicsWorld>().Simulate(Time::fixedDeltaTime); }
};

TEST_F(RigidbodyTest, ForceModesChangeVelocityAsTheirNamesSay) {
  struct Case {
    ForceMode mode;
    float expectedVelocity;  // after AddForce(10) on mass 2 and one 0.02 s step
  };
  const Case cases[] = {
      {ForceMode::Force, 10.0f / 2 * 0.02f},
      {ForceMode::Acceleration, 10.0f * 0.02f},
      {ForceMode::Impulse, 10.0f / 2},
      {ForceMode::VelocityChange, 10.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.mode));
    Rigidbody& body = Free(2);
    body.AddForce({10, 0, 0}, c.mode);
    OneSubStep();
    EXPECT_NEAR(body.velocity.x, c.expectedVelocity, 1e-5f);
    OneSubStep();  // a force lasts one step only
    EXPECT_NEAR(body.velocity.x, c.expectedVelocity, 1e-5f);
    Object::DestroyImmediate(&body.gameObject());
  }
}

TEST_F(RigidbodyTest, KinematicBodiesIgnoreForcesAndGravity) {
  Rigidbody& body = Free(1);
  body.isKinematic = true;
  body.useGravity = true;
  body.AddForce({0, 100, 0}, ForceMode::Impulse);
  runtime->RunFor(0.5f);
  EXPECT_EQ(body.velocity, Vector3::zero);
  EXPECT_EQ(body.position(), Vector3::zero);
}

TEST_F(RigidbodyTest, GravityAndDragShapeAFall) {
  Rigidbody& falling = Free(1);
  falling.useGravity = true;
  Physics::SetGravity({0, -10, 0});
  runtime->RunFor(1.0f);
  EXPECT_NEAR(falling.velocity.y, -10, 1e-3f);
  EXPECT_NEAR(falling.position().y, -5, 0.15f);

  Rigidbody& dragged = Body(Sphere("Dragged", {100, 0, 0}, 0.5f));
  dragged.drag = 5;
  dragged.velocity = {10, 0, 0};
  runtime->RunFor(1.0f);
  EXPECT_LT(dragged.velocity.x, 0.1f);
  EXPECT_GT(dragged.velocity.x, 0.0f);
}

TEST_F(RigidbodyTest, BadMassCountsAsATinyMass) {
  Rigidbody& body = Free(0);
  body.AddForce({1e-7f, 0, 0}, ForceMode::Impulse);
  EXPECT_NEAR(body.velocity.x, 1.0f, 1e-4f);
}

// After a step, the world's shapes are where the transforms ended up, even
// when a transform is moved twice in the step: by two bodies on one object,
// or by a body and then by the moving parent body it sits under.
TEST_F(RigidbodyTest, ShapesFollowEveryMoveOfTheStep) {
  const auto moving = [this](Collider& c, Vector3 velocity) -> Rigidbody& {
    Rigidbody& body = c.gameObject().AddComponent<Rigidbody>();
    body.useGravity = false;
    body.velocity = velocity;
    return body;
  };
  const auto placedAtItsTransform = [](const Collider& c) {
    return Physics::CheckSphere(c.transform().position(), 0.01f);
  };
  SphereCollider& shared = Sphere("Shared", {0, 0, 0}, 0.05f);
  moving(shared, {10, 0, 0});
  Rigidbody& second = moving(shared, {0, 10, 0});
  SphereCollider& child = Sphere("Child", {50, 0, 0}, 0.05f);
  moving(child, {10, 0, 0});
  SphereCollider& parent = Sphere("Parent", {50, 0, 5}, 0.05f);
  moving(parent, {0, 10, 0});
  child.transform().SetParent(&parent.transform());
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    if (step == 1) second.SetEnabled(false);
    if (step == 2) second.SetEnabled(true);
    OneSubStep();
    EXPECT_TRUE(placedAtItsTransform(shared));
    EXPECT_TRUE(placedAtItsTransform(child));
    EXPECT_TRUE(placedAtItsTransform(parent));
  }
  EXPECT_NEAR(shared.transform().position().y, 0.4f, 1e-4f);  // the second body moved it in two steps
}

}  // namespace
