#pragma once
// Rigidbody: makes its object's colliders (its own and its children's) a
// moving body. A dynamic body moves by its velocity, falls with gravity when
// useGravity is set, and is pushed out of the colliders it runs into. A
// kinematic body is moved only by code (its transform); it pushes dynamic
// bodies but is never pushed. Bodies do not turn.

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

class Collider;

enum class ForceMode {
  Force = 0,           // a force in newtons, applied over the next physics step
  Impulse = 1,         // a change of momentum, applied at once
  VelocityChange = 2,  // a change of velocity, applied at once, whatever the mass
  Acceleration = 5,    // an acceleration, applied over the next physics step, whatever the mass
};

class Rigidbody : public Behaviour {
 public:
  Vector3 velocity;
  float mass = 1.0f;  // values below a tiny positive mass count as that mass
  float drag = 0.0f;  // fraction of the velocity lost per second, roughly
  bool useGravity = true;
  bool isKinematic = false;

  // Kinematic bodies ignore forces.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  [[nodiscard]] Vector3 position() const;
  [[nodiscard]] float inverseMass() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  Vector3 pendingAcceleration_;  // from Force and Acceleration, cleared by each step
  int index_ = -1;               // index in the world's body list; -1 outside it
  unsigned id_ = 0;              // identity in the world, new each time it joins
  // A collider on the body's own object that moves with it, refreshed right
  // after the body moves when nothing else can move it (see IntegrateBodies).
  Collider* ownCollider_ = nullptr;
  bool sharesObject_ = false;  // another body of the world is on the same object
};
