/*
 * Starts queue in pending_ until Dispatch tells both sides of each one, a's receivers before b's.
 * Deliver tests the references again before each call, because the call before may have destroyed
 * either collider or the receiver.
 */
#include "platform/physics/ContactEvents.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

namespace {

// The objects told about a collider's contacts: its own, and its body's when
// the body sits on a parent.
std::vector<Ref<GameObject>> Receivers(const Collider& collider) {
  std::vector<Ref<GameObject>> receivers{Ref<GameObject>(collider.gameObject())};
  // Without the identity check, an object holding both collider and body would be told twice.
  if (Rigidbody* body = collider.attachedRigidbody(); body && &body->gameObject() != &collider.gameObject())
    receivers.emplace_back(body->gameObject());
  return receivers;
}

template <class Call>
void Deliver(const Ref<Collider>& self, const Ref<Collider>& other, const Call& call) {
  if (!self || !other) return;
  for (const Ref<GameObject>& receiver : Receivers(*self)) {
    if (!receiver || !receiver->activeInHierarchy()) continue;
    // Copied first, since a hook may add or remove components while the list is being walked.
    std::vector<Ref<Behaviour>> behaviours;
    for (const auto& component : receiver->components())
      if (auto* b = dynamic_cast<Behaviour*>(component.get())) behaviours.emplace_back(b);
    for (const Ref<Behaviour>& b : behaviours) {
      if (!self || !other) return;
      if (b && b->isActiveAndEnabled()) call(*b, *self, *other);
    }
  }
}

void DeliverCollision(const Ref<Collider>& self, const Ref<Collider>& other, const ShapeContact& contact,
                      const Vector3& normalTowardSelf, const Vector3& relativeVelocity) {
  Deliver(self, other, [&](Behaviour& b, Collider& mine, Collider& theirs) {
    // Depth is positive for an overlap and separation negative, hence the sign.
    const ContactPoint point{contact.point, normalTowardSelf, -contact.depth, &mine, &theirs};
    Collision collision(theirs.attachedRigidbody(), relativeVelocity, point);
    b.OnCollisionEnter(collision);
  });
}

}  // namespace

void ContactEvents::Dispatch() {
  // Hooks may cause more starts only in a later step; the buffer is reused.
  dispatching_.swap(pending_);
  for (const Start& s : dispatching_) {
    if (s.trigger) {
      Deliver(s.a, s.b, [](Behaviour& b, Collider&, Collider& other) { b.OnTriggerEnter(other); });
      Deliver(s.b, s.a, [](Behaviour& b, Collider&, Collider& other) { b.OnTriggerEnter(other); });
    } else {
      // The stored normal points from a to b, so it is turned round for a and used as it is for b;
      // the relative velocity is likewise own minus other.
      DeliverCollision(s.a, s.b, s.contact, -s.contact.normal, s.velocityA - s.velocityB);
      DeliverCollision(s.b, s.a, s.contact, s.contact.normal, s.velocityB - s.velocityA);
    }
  }
  dispatching_.clear();
}
