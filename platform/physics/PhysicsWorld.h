#pragma once
// PhysicsWorld: the runtime's physics service. It lists the enabled colliders
// and bodies of active objects, answers ray and sphere queries, and in the
// Physics frame stage runs fixed sub-steps of Time::fixedDeltaTime of game
// time: bodies move, overlapping colliders are found through the broad phase,
// dynamic bodies are pushed apart, and every contact that began is reported
// (OnTriggerEnter / OnCollisionEnter) once, until the two part again.
//
// Queries read the transforms as they are at the call: shapes are refreshed
// from the transforms before each query and each sub-step.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/math/Ray.h"
#include "platform/physics/BroadPhase.h"
#include "platform/physics/ContactEvents.h"
#include "platform/physics/PairFilter.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/ShapeContact.h"
#include "platform/physics/WorldShape.h"

class Collider;
class Rigidbody;

class PhysicsWorld final : public RuntimeService {
 public:
  // Sub-steps one frame may run; the rest of a long frame's time is dropped.
  static constexpr int kMaxSubSteps = 16;
  // Overlap left between resting bodies, so that their contact holds.
  static constexpr float kSlop = 0.005f;
  // Solid colliders this close still count as touching.
  static constexpr float kContactMargin = 0.02f;

  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void AddCollider(Collider& collider);
  void RemoveCollider(Collider& collider);
  void AddBody(Rigidbody& body);
  void RemoveBody(Rigidbody& body);

  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask);
  // Colliders touching the sphere; stops at the first when out is null.
  bool OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>* out);

  Vector3 gravity{0.0f, -9.81f, 0.0f};
  void SetLayerCollision(int layerA, int layerB, bool collide);
  [[nodiscard]] bool LayersCollide(int layerA, int layerB) const { return (layerMatrix_[layerA] >> layerB) & 1u; }

  // Runs the sub-steps due after dt more seconds of game time.
  void Advance(float dt);
  // One sub-step of `step` seconds, with its contact hooks.
  void Simulate(float step);
  // Refreshes every shape from its transform (skipped while nothing has moved).
  void SyncShapes();

 private:
  struct Touching {
    std::uint64_t key;  // the two colliders' identities
    std::uint32_t a, b;
    bool trigger;
    ShapeContact contact;
  };

  // Places collider i's shape as part of refresh `pass`.
  void SyncCollider(std::size_t i, std::uint64_t pass);
  void IntegrateBodies(float step);
  void FindTouching();
  void SolveContacts();
  void ReportStarts();
  void AttachToBody(Collider& collider);
  void ReattachColliders(Rigidbody& body);
  void MarkSharedObject(Rigidbody& body);
  [[nodiscard]] bool WasTouching(std::uint64_t key) const;

  Runtime& runtime_;
  int hook_ = 0;
  bool shapesStale_ = true;
  std::uint64_t syncedChanges_ = 0;
  int syncedFrame_ = -1;
  double accumulator_ = 0;
  std::uint32_t nextColliderId_ = 1;
  std::uint32_t nextBodyId_ = 1;
  std::array<std::uint32_t, 32> layerMatrix_;

  // Collider lists, one entry per collider in the world, same index in each.
  std::vector<Collider*> colliders_;
  std::vector<std::uint32_t> ids_;
  std::vector<WorldShape> shapes_;
  std::vector<Aabb> bounds_;
  std::vector<ProxyFlags> flags_;
  std::vector<std::uint64_t> synced_;  // the refresh that last placed each shape
  std::uint64_t syncPass_ = 0;         // refreshes of all shapes so far
  std::vector<Rigidbody*> bodies_;

  BroadPhase broadPhase_;
  std::vector<ProxyPair> candidates_;
  std::vector<Touching> touching_;
  std::vector<std::uint64_t> previous_;  // keys of last step's touching pairs, sorted
  ContactEvents events_;
};
