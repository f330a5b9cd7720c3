// PhysicsWorld: the lists of colliders and bodies, and the queries.

#include "platform/physics/PhysicsWorld.h"

#include <cmath>

#include "platform/console/Console.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PrefetchAhead.h"
#include "platform/physics/Rigidbody.h"
#include "platform/core/FrameHooks.h"

PhysicsWorld::PhysicsWorld(Runtime& runtime) : runtime_(runtime) {
  layerMatrix_.fill(~0u);
  hook_ = runtime.AddFrameHook(FrameStage::Physics, [this](float dt) { Advance(dt); }, FrameHookOrder::kPhysicsStep);
}

// The hook's lambda holds this, so it has to go before the object does; otherwise the runtime
// would call Advance on a destroyed world.
PhysicsWorld::~PhysicsWorld() { runtime_.RemoveFrameHook(hook_); }

// Appends one entry to each parallel list and keeps their shared index in proxy_, which also marks
// membership: below 0 means outside the world.
void PhysicsWorld::AddCollider(Collider& collider) {
  shapesStale_ = true;
  if (collider.proxy_ >= 0) return;
  collider.proxy_ = int(colliders_.size());
  colliders_.push_back(&collider);
  ids_.push_back(nextColliderId_++);
  shapes_.emplace_back();
  bounds_.emplace_back();
  flags_.emplace_back();
  // SyncShapes raises syncPass_ above 0 before comparing, so 0 never matches and a new shape
  // cannot pass for one already placed.
  synced_.push_back(0);
  AttachToBody(collider);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
  shapesStale_ = true;
  if (collider.proxy_ < 0) return;
  const auto at = std::size_t(collider.proxy_);
  const std::size_t last = colliders_.size() - 1;
  // Fills the gap with the last entry: removing index 1 of 5 moves entry 4 to 1 and sets that
  // collider's proxy_ to 1. The lists must move together, or a shape would answer for the wrong
  // collider.
  if (at != last) {
    colliders_[at] = colliders_[last];
    ids_[at] = ids_[last];
    shapes_[at] = shapes_[last];
    bounds_[at] = bounds_[last];
    flags_[at] = flags_[last];
    synced_[at] = synced_[last];
    colliders_[at]->proxy_ = int(at);
  }
  colliders_.pop_back();
  ids_.pop_back();
  shapes_.pop_back();
  bounds_.pop_back();
  flags_.pop_back();
  synced_.pop_back();
  collider.proxy_ = -1;
  if (collider.body_ && collider.body_->ownCollider_ == &collider) collider.body_->ownCollider_ = nullptr;
  collider.body_ = nullptr;
}

void PhysicsWorld::AddBody(Rigidbody& body) {
  shapesStale_ = true;
  if (body.index_ >= 0) return;
  body.index_ = int(bodies_.size());
  body.id_ = nextBodyId_++;
  bodies_.push_back(&body);
  // index_ must be set by now, because both calls count only bodies whose index is 0 or more.
  MarkSharedObject(body);
  ReattachColliders(body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
  shapesStale_ = true;
  if (body.index_ < 0) return;
  const auto at = std::size_t(body.index_);
  bodies_[at] = bodies_.back();
  bodies_[at]->index_ = int(at);
  bodies_.pop_back();
  // Has to follow the renumbering above: when this body is itself the last entry, that line writes
  // to its own index_.
  body.index_ = -1;
  body.ownCollider_ = nullptr;
  MarkSharedObject(body);
  // With index_ at -1 this body is passed over, so its colliders go to another body on the object
  // or above it, or to none.
  ReattachColliders(body);
}

// Walks from the collider's object up through its parents and takes the first body that is in the
// world, so the nearest wins. Cutting the old link first leaves body_ null when none is found.
void PhysicsWorld::AttachToBody(Collider& collider) {
  if (collider.body_ && collider.body_->ownCollider_ == &collider) collider.body_->ownCollider_ = nullptr;
  collider.body_ = nullptr;
  for (Transform* t = &collider.transform(); t; t = t->parent()) {
    for (Rigidbody* body : t->gameObject().GetComponents<Rigidbody>()) {
      if (body->index_ >= 0) {
        collider.body_ = body;
        if (t == &collider.transform() && !body->ownCollider_) body->ownCollider_ = &collider;
        return;
      }
    }
  }
}

void PhysicsWorld::MarkSharedObject(Rigidbody& body) {
  // Whether each body of the world on this object shares it with another.
  std::vector<Rigidbody*> inWorld;
  for (Rigidbody* other : body.gameObject().GetComponents<Rigidbody>())
    if (other->index_ >= 0) inWorld.push_back(other);
  // A body that has just left is not in inWorld, so the loop below would not reset its flag.
  body.sharesObject_ = false;
  for (Rigidbody* other : inWorld) other->sharesObject_ = inWorld.size() > 1;
}

void PhysicsWorld::ReattachColliders(Rigidbody& body) {
  for (Collider* collider : body.gameObject().GetComponentsInChildren<Collider>(true))
    if (collider->proxy_ >= 0) AttachToBody(*collider);
}

// Writes both rows so that LayersCollide answers the same in either order: (3, 5, false) clears
// bit 5 of row 3 and bit 3 of row 5.
void PhysicsWorld::SetLayerCollision(int layerA, int layerB, bool collide) {
  if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) {
    Console::Error("Physics: no layer pair " + std::to_string(layerA) + ", " + std::to_string(layerB) +
                   " (layers are 0 to 31)");
    return;
  }
  const auto set = [collide](std::uint32_t& row, int bit) {
    row = collide ? row | (1u << bit) : row & ~(1u << bit);
  };
  set(layerMatrix_[std::size_t(layerA)], layerB);
  set(layerMatrix_[std::size_t(layerB)], layerA);
}

void PhysicsWorld::SyncShapes() {
  // Nothing moved and no collider came or went since the last refresh in this
  // frame: the shapes still hold. (Collider fields are re-read every frame.)
  if (!shapesStale_ && Transform::changeCount() == syncedChanges_ && runtime_.frameCount() == syncedFrame_) return;
  shapesStale_ = false;
  syncedChanges_ = Transform::changeCount();
  syncedFrame_ = runtime_.frameCount();
  // Shapes placed already in this refresh (by IntegrateBodies) are passed over.
  ++syncPass_;
  const auto wanted = [this](std::size_t k) { return synced_[k] != syncPass_; };
  const auto body = [](const Collider& c) -> const void* { return c.body_; };
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    PrefetchAhead<16>(colliders_, i, wanted, body);
    if (wanted(i)) SyncCollider(i, syncPass_);
  }
}

void PhysicsWorld::SyncCollider(std::size_t i, std::uint64_t pass) {
  const Collider& c = *colliders_[i];
  shapes_[i] = c.worldShape();
  Aabb box = shapes_[i].Bounds();
  // Each box grows by half the margin, 0.01 a side, so two boxes overlap while their shapes' own
  // bounds are up to 0.02 apart.
  const Vector3 margin{kContactMargin * 0.5f, kContactMargin * 0.5f, kContactMargin * 0.5f};
  bounds_[i] = {box.min - margin, box.max + margin};
  ProxyFlags& f = flags_[i];
  f.layer = std::uint8_t(c.gameObject().layer());
  f.body = c.body_ ? c.body_->id_ : 0;
  f.bits = (c.isTrigger ? ProxyFlags::kTrigger : 0) | (c.body_ ? ProxyFlags::kHasBody : 0) |
           (c.body_ && !c.body_->isKinematic ? ProxyFlags::kDynamic : 0);
  if (!bounds_[i].finite()) f.bits |= ProxyFlags::kSkip;
  synced_[i] = pass;
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  // The negated comparison refuses a NaN distance too. Directions are expected to be of unit
  // length; the length test catches a zero vector.
  if (!(maxDistance >= 0) || ray.direction.sqrMagnitude() < 0.5f) return false;
  SyncShapes();
  float best = maxDistance;
  int bestIndex = -1;
  Vector3 bestNormal;
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    if (!((std::uint32_t(layerMask) >> flags_[i].layer) & 1u) || (flags_[i].bits & ProxyFlags::kSkip)) continue;
    float distance;
    Vector3 normal;
    // Passing best as the limit rejects farther shapes early. The bestIndex test lets a first hit
    // at exactly maxDistance count, while on later ties the earlier collider stays.
    if (RaycastShape(shapes_[i], ray, best, distance, normal) && (bestIndex < 0 || distance < best)) {
      best = distance;
      bestIndex = int(i);
      bestNormal = normal;
    }
  }
  if (bestIndex < 0) return false;
  hit.collider = colliders_[std::size_t(bestIndex)];
  hit.distance = best;
  hit.point = ray.GetPoint(best);
  hit.normal = bestNormal;
  return true;
}

bool PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask, std::vector<Collider*>* out) {
  if (!(radius >= 0) || !std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z)) {
    Console::Error("Physics: a sphere query needs a finite centre and a radius of 0 or more");
    return false;
  }
  SyncShapes();
  const Vector3 r{radius, radius, radius};
  const Aabb query{center - r, center + r};
  bool any = false;
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    if (!((std::uint32_t(layerMask) >> flags_[i].layer) & 1u) || (flags_[i].bits & ProxyFlags::kSkip)) continue;
    // The grown bounds only rule shapes out cheaply; the exact test decides. Matches are appended
    // to out, which is not cleared first.
    if (!query.Overlaps(bounds_[i]) || !ShapeOverlapsSphere(shapes_[i], center, radius)) continue;
    any = true;
    if (!out) return true;
    out->push_back(colliders_[i]);
  }
  return any;
}
