#pragma once
// ContactEvents: the contact starts of one physics step, delivered after the
// step to every enabled behaviour of both objects (and of the objects holding
// their bodies). Hooks may destroy or deactivate anything: each delivery checks
// that both colliders still exist and that the receiver is still active.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"
#include "platform/physics/ShapeContact.h"

class Collider;

class ContactEvents {
 public:
  struct Start {
    Ref<Collider> a;
    Ref<Collider> b;
    bool trigger = false;
    ShapeContact contact;  // normal from a to b
    Vector3 velocityA, velocityB;
  };

  void Add(Start start) { pending_.push_back(std::move(start)); }
  void Dispatch();

 private:
  std::vector<Start> pending_;
  std::vector<Start> dispatching_;
};
