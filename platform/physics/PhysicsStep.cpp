// PhysicsWorld: the fixed sub-step (move, find contacts, push apart, report).

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PrefetchAhead.h"
#include "platform/physics/Rigidbody.h"

namespace {

// The smaller id goes in the high half, so ids 7 and 3 give the same key in either order. Ids are
// used, not proxy indices, because an index can pass to another collider between steps.
std::uint64_t PairKey(std::uint32_t idA, std::uint32_t idB) {
  return idA < idB ? (std::uint64_t(idA) << 32) | idB : (std::uint64_t(idB) << 32) | idA;
}

bool IsDynamic(const Rigidbody* body) { return body && !body->isKinematic; }

}  // namespace

// Unused time carries over: with a step of 0.02, a dt of 0.05 runs two steps and leaves 0.01 for
// the next call.
void PhysicsWorld::Advance(float dt) {
  const float step = std::max(Time::fixedDeltaTime, 1e-4f);
  accumulator_ += std::max(0.0f, dt);
  int steps = 0;
  // The tolerance runs a step that rounding left a hair short; the tiny negative rest is set to 0
  // below.
  while (accumulator_ + 1e-7 >= step && steps < kMaxSubSteps) {
    accumulator_ -= step;
    ++steps;
    Simulate(step);
  }
  // At the cap, whole steps still owed are dropped and only the fraction stays, so a slow frame
  // does not burden the next ones.
  if (steps == kMaxSubSteps) accumulator_ = std::fmod(accumulator_, double(step));
  accumulator_ = std::max(0.0, accumulator_);
}

// Starts are recorded before solving, which changes the velocities they report, and dispatched
// last, when hooks can no longer disturb the indices in touching_.
void PhysicsWorld::Simulate(float step) {
  IntegrateBodies(step);
  SyncShapes();
  FindTouching();
  ReportStarts();
  SolveContacts();
  events_.Dispatch();
}

void PhysicsWorld::IntegrateBodies(float step) {
  // A body that moves makes the next SyncShapes refresh every shape. A
  // collider on a moving body's own object, a root that no other body moves,
  // depends on nothing that moves later in this loop: it is placed now, while
  // its objects are in the cache, and that refresh passes it over.
  const auto all = [](std::size_t) { return true; };
  const auto own = [](const Rigidbody& b) -> const void* { return b.ownCollider_; };
  for (std::size_t i = 0; i < bodies_.size(); ++i) {
    PrefetchAhead<32>(bodies_, i, all, own);
    Rigidbody* body = bodies_[i];
    if (body->isKinematic) {
      body->pendingAcceleration_ = Vector3::zero;
      continue;
    }
    const Vector3 acceleration = body->pendingAcceleration_ + (body->useGravity ? gravity : Vector3::zero);
    body->pendingAcceleration_ = Vector3::zero;
    body->velocity += acceleration * step;
    // Dividing keeps the direction however large the drag: drag 2 at a step of 0.5 halves the
    // velocity.
    if (body->drag > 0) body->velocity *= 1.0f / (1.0f + body->drag * step);
    const Vector3 move = body->velocity * step;
    if (move.x != 0 || move.y != 0 || move.z != 0) {
      Transform& t = body->transform();
      t.SetPosition(t.position() + move);
      Collider* own = body->ownCollider_;
      if (own && !body->sharesObject_ && !t.parent() && own->body_ == body && own->proxy_ >= 0)
        SyncCollider(std::size_t(own->proxy_), syncPass_ + 1);
    }
  }
}

// Needs previous_ sorted, which ReportStarts ensures by copying the keys from the sorted
// touching_.
bool PhysicsWorld::WasTouching(std::uint64_t key) const {
  return std::binary_search(previous_.begin(), previous_.end(), key);
}

void PhysicsWorld::FindTouching() {
  candidates_.clear();
  broadPhase_.FindPairs(bounds_, PairFilter{&flags_, &layerMatrix_}, candidates_);
  touching_.clear();
  for (const ProxyPair& pair : candidates_) {
    const bool trigger = ((flags_[pair.a].bits | flags_[pair.b].bits) & ProxyFlags::kTrigger) != 0;
    const ShapeContact contact = FindContact(shapes_[pair.a], shapes_[pair.b]);
    const std::uint64_t key = PairKey(ids_[pair.a], ids_[pair.b]);
    // Solid contacts hold across a small gap, so resting bodies do not flicker.
    const bool touching = contact.depth > 0 || (!trigger && contact.depth > -kContactMargin && WasTouching(key));
    if (touching) touching_.push_back({key, pair.a, pair.b, trigger, contact});
  }
  // Key order lets ReportStarts compare two steps in one pass.
  std::sort(touching_.begin(), touching_.end(), [](const Touching& x, const Touching& y) { return x.key < y.key; });
  touching_.erase(std::unique(touching_.begin(), touching_.end(),
                              [](const Touching& x, const Touching& y) { return x.key == y.key; }),
                  touching_.end());
}

// Contacts are solved one after another: velocities carry over from one to the next, while depths
// stay as FindTouching measured them.
void PhysicsWorld::SolveContacts() {
  for (const Touching& t : touching_) {
    if (t.trigger) continue;
    Rigidbody* a = colliders_[t.a]->body_;
    Rigidbody* b = colliders_[t.b]->body_;
    const float invA = IsDynamic(a) ? a->inverseMass() : 0.0f;
    const float invB = IsDynamic(b) ? b->inverseMass() : 0.0f;
    const float total = invA + invB;
    // Neither body can be moved, and the divisions below need a total above zero.
    if (total <= 0) continue;
    const Vector3 n = t.contact.normal;
    // Shared by inverse mass: with 3 and 1, a moves three quarters of the overlap beyond kSlop and
    // b one quarter.
    const float correction = std::max(t.contact.depth - kSlop, 0.0f) / total;
    if (correction > 0) {
      if (invA > 0) a->transform().SetPosition(a->transform().position() - n * (correction * invA));
      if (invB > 0) b->transform().SetPosition(b->transform().position() + n * (correction * invB));
    }
    // Inelastic: the bodies stop closing in along the normal.
    const Vector3 va = IsDynamic(a) ? a->velocity : Vector3::zero;
    const Vector3 vb = IsDynamic(b) ? b->velocity : Vector3::zero;
    const float closing = Vector3::Dot(vb - va, n);
    // The normal points from a to b, so a negative value means approaching. At -4 with inverse
    // masses 1 and 1 the impulse is 2, and each velocity changes by 2.
    if (closing < 0) {
      const float impulse = -closing / total;
      if (invA > 0) a->velocity -= n * (impulse * invA);
      if (invB > 0) b->velocity += n * (impulse * invB);
    }
  }
}

// Walks two sorted key lists side by side; a key missing from previous_ is a new contact.
void PhysicsWorld::ReportStarts() {
  std::size_t old = 0;
  for (const Touching& t : touching_) {
    while (old < previous_.size() && previous_[old] < t.key) ++old;
    if (old < previous_.size() && previous_[old] == t.key) continue;
    Collider* a = colliders_[t.a];
    Collider* b = colliders_[t.b];
    // Velocities as the bodies met, before the push apart.
    const Vector3 va = a->body_ ? a->body_->velocity : Vector3::zero;
    const Vector3 vb = b->body_ ? b->body_->velocity : Vector3::zero;
    events_.Add({Ref<Collider>(a), Ref<Collider>(b), t.trigger, t.contact, va, vb});
  }
  previous_.clear();
  // A pair that parted is left out here, so it is reported again when it next touches.
  for (const Touching& t : touching_) previous_.push_back(t.key);
}
