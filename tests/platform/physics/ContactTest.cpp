/*
 * Runs small scenes through the runtime and counts which contact hooks fire, on which object and
 * how often. The tests place colliders with the fixture's builders, attach a ContactLog, let game
 * time pass, and read the log's counters. Moves and switches made between two runs take effect on
 * contacts only when a step runs, so each change is followed by its own RunFor. Other tests check
 * where bodies end up once overlaps are pushed apart, and how game time is cut into fixed steps.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

// Counts the contact hooks its object receives.
class ContactLog : public Behaviour {
 public:
  int triggers = 0;
  int collisions = 0;
  std::vector<std::string> others;
  Vector3 lastNormal;
  Vector3 lastRelativeVelocity;
  bool deactivateOther = false;
  bool destroyOther = false;

  void OnTriggerEnter(Collider& other) override {
    ++triggers;
    // The name is copied before the switches below act, because other may be gone after
    // DestroyImmediate.
    others.push_back(other.name());
    if (deactivateOther) other.gameObject().SetActive(false);
    if (destroyOther) Object::DestroyImmediate(&other.gameObject());
  }
  void OnCollisionEnter(Collision& collision) override {
    ++collisions;
    others.push_back(collision.gameObject().name());
    lastNormal = collision.GetContact(0).normal;
    lastRelativeVelocity = collision.relativeVelocity();
    // Contact points are given from the receiver's view: thisCollider belongs to this object,
    // otherCollider is the one reported. This is checked on each collision a log hears.
    EXPECT_EQ(&collision.collider(), collision.GetContact(0).otherCollider);
    EXPECT_EQ(&collision.GetContact(0).thisCollider->gameObject(), &gameObject());
  }
};

class ContactTest : public PhysicsFixture {
 protected:
  // Each call adds a new log, so two calls on one object give two separate counters.
  static ContactLog& Log(Component& c) { return c.gameObject().AddComponent<ContactLog>(); }
};

TEST_F(ContactTest, TriggerEnterOnceWhileOverlappingAndAgainAfterReentering) {
  // The gate spans -1 to 1 on each axis; the walker of radius 0.5 is clear of it at x = 5 and
  // overlaps it at x = 0.5.
  auto& gate = Box("Gate", {0, 0, 0}, {2, 2, 2});
  gate.isTrigger = true;
  auto& walker = Sphere("Walker", {5, 0, 0}, 0.5f);
  Body(walker, true);
  ContactLog& gateLog = Log(gate);
  ContactLog& walkerLog = Log(walker);

  runtime->RunFrames(5);
  EXPECT_EQ(gateLog.triggers, 0);

  walker.transform().SetPosition({0.5f, 0, 0});
  // Half a second covers many steps with the overlap in place, yet only the first may report an
  // enter.
  runtime->RunFor(0.5f);
  EXPECT_EQ(gateLog.triggers, 1);
  EXPECT_EQ(walkerLog.triggers, 1);
  EXPECT_EQ(gateLog.others, std::vector<std::string>{"Walker"});
  EXPECT_EQ(walkerLog.others, std::vector<std::string>{"Gate"});

  walker.transform().SetPosition({5, 0, 0});
  // Time must pass while the two are apart; without a step in between, the return would look like
  // one unbroken overlap.
  runtime->RunFor(0.1f);
  walker.transform().SetPosition({0, 0, 0});
  runtime->RunFor(0.1f);
  EXPECT_EQ(gateLog.triggers, 2);
  EXPECT_EQ(walkerLog.triggers, 2);
}

TEST_F(ContactTest, ATriggerReportsOnlyWhenOneSideHasABody) {
  struct Case {
    const char* what;
    bool triggerBody, otherBody, otherKinematic, otherTrigger;
    int expected;
  };
  // The flags after the name are triggerBody, otherBody, otherKinematic and otherTrigger. The
  // trigger's own body, where it has one, is kinematic.
  const Case cases[] = {
      {"static trigger, static collider", false, false, false, false, 0},
      {"static trigger, kinematic body", false, true, true, false, 1},
      {"static trigger, dynamic body", false, true, false, false, 1},
      {"trigger with a body, static collider", true, false, false, false, 1},
      {"two triggers, one body", false, true, true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto& trigger = Box("Trigger", {0, 0, 0}, {2, 2, 2});
    trigger.isTrigger = true;
    if (c.triggerBody) Body(trigger, true);
    auto& other = Sphere("Other", {0.2f, 0, 0}, 0.5f);
    other.isTrigger = c.otherTrigger;
    if (c.otherBody) Body(other, c.otherKinematic);
    ContactLog& log = Log(trigger);
    runtime->RunFor(0.1f);
    EXPECT_EQ(log.triggers, c.expected);
    EXPECT_EQ(log.collisions, 0);
    // Both objects go before the next case, which builds at the same place and would otherwise
    // overlap the leftovers.
    Object::DestroyImmediate(&trigger.gameObject());
    Object::DestroyImmediate(&other.gameObject());
  }
}

TEST_F(ContactTest, DynamicBodiesArePushedApartAndBothSidesHearItOnce) {
  // Centres 0.6 apart with radii of 0.5 overlap by 0.4 at the start.
  auto& left = Sphere("Left", {0, 0, 0}, 0.5f);
  auto& right = Sphere("Right", {0.6f, 0, 0}, 0.5f);
  Body(left).velocity = {1, 0, 0};
  Body(right);
  ContactLog& leftLog = Log(left);
  ContactLog& rightLog = Log(right);

  // The two velocities add up to 1 whatever the contact does between equal masses, so in one
  // second the sum of both x positions grows from 0.6 to about 1.6.
  runtime->RunFor(1.0f);
  const float gap = Vector3::Distance(left.transform().position(), right.transform().position());
  // Full separation would be 1; a small overlap, measured in kSlop, may remain.
  EXPECT_GT(gap, 1.0f - 2 * PhysicsWorld::kSlop);
  EXPECT_EQ(leftLog.collisions, 1);
  EXPECT_EQ(rightLog.collisions, 1);
  EXPECT_EQ(leftLog.others, std::vector<std::string>{"Right"});
  // Each side's normal points from the other toward itself.
  EXPECT_LT(leftLog.lastNormal.x, -0.99f);
  EXPECT_GT(rightLog.lastNormal.x, 0.99f);
  // Relative velocity is the receiver's own minus the other's, from before the contact changes
  // either: 1 - 0 for the left, 0 - 1 for the right.
  EXPECT_NEAR(leftLog.lastRelativeVelocity.x, 1, 1e-4f);
  EXPECT_NEAR(rightLog.lastRelativeVelocity.x, -1, 1e-4f);
  // Equal masses share the push and the momentum.
  EXPECT_NEAR(left.transform().position().x + right.transform().position().x, 0.6f + 1.0f, 0.05f);
}

TEST_F(ContactTest, AFallingBodyComesToRestOnTheGroundWithOneCollision) {
  // The top of the ground is at y = 0, so the ball of radius 0.5 should settle with its centre at
  // 0.5.
  auto& ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto& ball = Sphere("Ball", {0, 3, 0}, 0.5f);
  // Body() switches gravity off, so a falling body has to switch it on again.
  Body(ball).useGravity = true;
  ContactLog& groundLog = Log(ground);
  ContactLog& ballLog = Log(ball);

  runtime->RunFor(3.0f);
  EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
  EXPECT_NEAR(ball.attachedRigidbody()->velocity.y, 0, 0.2f);
  // A ball that kept leaving the ground while at rest would enter again and again; a count of one
  // shows that the contact holds.
  EXPECT_EQ(ballLog.collisions, 1);
  EXPECT_EQ(groundLog.collisions, 1);
  EXPECT_GT(ballLog.lastNormal.y, 0.99f);
}

TEST_F(ContactTest, KinematicBodiesPushButAreNotPushedHeavyBodiesYieldLess) {
  // The wall's face is at x = 0.5, so the ball starts 0.2 deep in it and has to end near x = 1.
  auto& wall = Box("Wall", {0, 0, 0}, {1, 4, 4});
  Body(wall, true);
  auto& ball = Sphere("Ball", {0.8f, 0, 0}, 0.5f);
  Body(ball);
  // This pair stands 10 away from the wall so that the two setups do not touch. It overlaps by
  // 0.5.
  auto& heavy = Sphere("Heavy", {10, 0, 0}, 0.5f);
  Body(heavy).mass = 9;
  auto& light = Sphere("Light", {10.5f, 0, 0}, 0.5f);
  Body(light).mass = 1;

  runtime->RunFor(0.2f);
  EXPECT_EQ(wall.transform().position(), Vector3(0, 0, 0));
  EXPECT_GT(ball.transform().position().x, 1.0f - 2 * PhysicsWorld::kSlop);
  const float heavyMoved = 10 - heavy.transform().position().x;
  const float lightMoved = light.transform().position().x - 10.5f;
  // The push is shared by inverse mass: with masses 9 and 1 the light body takes nine tenths, so
  // the ratio is 9 however much of the overlap is resolved.
  EXPECT_NEAR(lightMoved / heavyMoved, 9, 0.5f);
}

TEST_F(ContactTest, PhysicsStepsInFixedStepsOfGameTime) {
  auto& ball = Sphere("Ball", {0, 0, 0}, 0.5f);
  Rigidbody& body = Body(ball);
  body.velocity = {1, 0, 0};
  runtime->RunFor(1.0f);
  EXPECT_NEAR(ball.transform().position().x, 1.0f, 1e-3f);

  // One second at half speed is 0.5 s of game time, which takes the ball from x = 1 to 1.5.
  Time::timeScale = 0.5f;
  runtime->RunFor(1.0f);
  EXPECT_NEAR(ball.transform().position().x, 1.5f, 1e-3f);

  Time::timeScale = 0;
  runtime->RunFor(1.0f);
  EXPECT_NEAR(ball.transform().position().x, 1.5f, 1e-3f);
  // Must be back at 1 before the short frames below, which would otherwise add no game time.
  Time::timeScale = 1;

  // One frame shorter than a sub-step moves nothing yet.
  runtime->Step(0.01f);
  EXPECT_NEAR(ball.transform().position().x, 1.5f, 1e-3f);
  // The earlier 0.01 s was kept: together the two frames make one step of 0.02 s, which moves the
  // ball by 0.02 at speed 1.
  runtime->Step(0.01f);
  EXPECT_NEAR(ball.transform().position().x, 1.52f, 1e-3f);
}

TEST_F(ContactTest, HooksMayDeactivateOrDestroyTheOtherObject) {
  auto& trap = Box("Trap", {0, 0, 0}, {2, 2, 2});
  trap.isTrigger = true;
  ContactLog& trapLog = Log(trap);
  // The trap is told first and switches the victim off, so the enter still due to the victim has
  // to be dropped.
  trapLog.deactivateOther = true;
  auto& victim = Sphere("Victim", {0, 0, 0}, 0.5f);
  Body(victim, true);
  ContactLog& victimLog = Log(victim);
  runtime->RunFor(0.1f);
  EXPECT_EQ(trapLog.triggers, 1);
  EXPECT_EQ(victimLog.triggers, 0);  // deactivated before its turn
  EXPECT_FALSE(victim.gameObject().activeSelf());

  // The first victim is inactive by now, so the second one alone brings the count to 2.
  trapLog.deactivateOther = false;
  trapLog.destroyOther = true;
  auto& second = Sphere("Second", {0, 0, 0}, 0.5f);
  Body(second, true);
  // The log is not kept in a variable because it is destroyed together with its object.
  Log(second);
  runtime->RunFor(0.1f);
  EXPECT_EQ(trapLog.triggers, 2);
  EXPECT_EQ(GameObject::Find("Second"), nullptr);
}

TEST_F(ContactTest, ReenablingAColliderWhileOverlappingIsANewEnter) {
  auto& zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
  zone.isTrigger = true;
  ContactLog& log = Log(zone);
  auto& body = Sphere("Body", {0, 0, 0}, 0.5f);
  Body(body, true);
  runtime->RunFor(0.1f);
  // The spheres never move in this test. Each RunFor after a switch-off lets the world notice that
  // the overlap has ended, which makes the next switch-on a new enter.
  body.SetEnabled(false);
  runtime->RunFor(0.1f);
  body.SetEnabled(true);
  runtime->RunFor(0.1f);
  body.gameObject().SetActive(false);
  runtime->RunFor(0.1f);
  body.gameObject().SetActive(true);
  runtime->RunFor(0.1f);
  // One enter for the first overlap, one after the collider is enabled again, one after the object
  // is active again.
  EXPECT_EQ(log.triggers, 3);
}

TEST_F(ContactTest, AChildColliderReportsToItselfAndToItsBodysObject) {
  GameObject& enemy = At("Enemy", {5, 0, 0});
  enemy.AddComponent<Rigidbody>().isKinematic = true;
  ContactLog& enemyLog = enemy.AddComponent<ContactLog>();
  GameObject& feet = GameObject::Create("Feet");
  // Feet has no body of its own and takes the one on its parent; it follows when Enemy is moved.
  feet.transform().SetParent(&enemy.transform(), false);
  auto& feetCollider = feet.AddComponent<SphereCollider>();
  ContactLog& feetLog = feet.AddComponent<ContactLog>();
  EXPECT_EQ(feetCollider.attachedRigidbody(), enemy.GetComponent<Rigidbody>());

  auto& door = Box("Door", {0, 0, 0}, {2, 2, 2});
  door.isTrigger = true;
  ContactLog& doorLog = Log(door);
  enemy.transform().SetPosition({0, 0, 0});
  runtime->RunFor(0.1f);
  // The door is told of the collider that touched it, not of the object that has the body, and
  // only once.
  EXPECT_EQ(doorLog.others, std::vector<std::string>{"Feet"});
  EXPECT_EQ(feetLog.triggers, 1);
  EXPECT_EQ(enemyLog.triggers, 1);
}

TEST_F(ContactTest, ABodyAddedOrRemovedLaterChangesWhatItsCollidersAre) {
  auto& zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
  zone.isTrigger = true;
  ContactLog& log = Log(zone);
  auto& rock = Sphere("Rock", {0, 0, 0}, 0.5f);
  runtime->RunFor(0.1f);
  EXPECT_EQ(log.triggers, 0);  // static against static

  // Nothing moves here: gaining a body is enough to turn an overlap that went unreported into an
  // enter.
  Rigidbody& body = Body(rock, true);
  EXPECT_EQ(rock.attachedRigidbody(), &body);
  runtime->RunFor(0.1f);
  EXPECT_EQ(log.triggers, 1);

  // From here on the reference body is dead. The pair is static on both sides again, so the count
  // must stay at 1.
  Object::DestroyImmediate(&body);
  EXPECT_EQ(rock.attachedRigidbody(), nullptr);
  runtime->RunFor(0.1f);
  EXPECT_EQ(log.triggers, 1);
}

TEST_F(ContactTest, IgnoredLayerPairsNeitherTouchNorReport) {
  constexpr int kGhosts = 12;
  Physics::IgnoreLayerCollision(kGhosts, 0);
  // Set as (12, 0) and read as (0, 12): the order of the two layers does not matter.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, kGhosts));
  auto& floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  // Starts 0.1 deep in the floor, so an unchanged height shows that no push was made.
  auto& ghost = Sphere("Ghost", {0, 0.4f, 0}, 0.5f, kGhosts);
  Body(ghost);
  ContactLog& log = Log(floor);
  runtime->RunFor(0.2f);
  EXPECT_EQ(log.collisions, 0);
  EXPECT_NEAR(ghost.transform().position().y, 0.4f, 1e-5f);

  // 99 is outside the 32 layers, 0 to 31, and is answered with a logged error.
  Physics::IgnoreLayerCollision(99, 0);
  EXPECT_EQ(Errors("no layer pair"), 1);
}

TEST_F(ContactTest, DisabledBehavioursAreNotToldOfContacts) {
  auto& zone = Box("Zone", {0, 0, 0}, {2, 2, 2});
  zone.isTrigger = true;
  ContactLog& quiet = Log(zone);
  // Both logs sit on the same object, so the enabled state of each behaviour, not of the object,
  // decides who is told.
  quiet.SetEnabled(false);
  ContactLog& loud = Log(zone);
  auto& body = Sphere("Body", {0, 0, 0}, 0.5f);
  Body(body, true);
  runtime->RunFor(0.1f);
  EXPECT_EQ(quiet.triggers, 0);
  EXPECT_EQ(loud.triggers, 1);
}

}  // namespace
