/*
 * Builds named objects with one collider each for the physics tests, and adds bodies to them on
 * request. Each builder goes through At and returns a reference to the new component, so a test
 * can change it further before any step runs. Such a reference is good only until its object or
 * component is destroyed.
 */
#pragma once
// Builders of small physics scenes for the physics tests.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/TestRuntime.h"

class PhysicsFixture : public RuntimeTest {
 protected:
  static GameObject& At(const std::string& name, Vector3 position, int layer = 0) {
    GameObject& go = GameObject::Create(name);
    // Position and layer are set before a collider is added, so it never exists at the origin or
    // on the wrong layer.
    go.transform().SetPosition(position);
    go.SetLayer(layer);
    return go;
  }
  static SphereCollider& Sphere(const std::string& name, Vector3 position, float radius, int layer = 0) {
    auto& c = At(name, position, layer).AddComponent<SphereCollider>();
    c.radius = radius;
    return c;
  }
  static BoxCollider& Box(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
    auto& c = At(name, position, layer).AddComponent<BoxCollider>();
    // Full edge lengths, not half: a size of 2 reaches 1 to each side.
    c.size = size;
    return c;
  }
  static CapsuleCollider& Capsule(const std::string& name, Vector3 position, float radius, float height) {
    auto& c = At(name, position).AddComponent<CapsuleCollider>();
    c.radius = radius;
    // Includes both round ends: radius 0.5 and height 2 reach from -1 to 1 around the centre.
    c.height = height;
    return c;
  }
  // A body that neither falls nor moves unless told to.
  static Rigidbody& Body(Collider& collider, bool kinematic = false) {
    auto& body = collider.gameObject().AddComponent<Rigidbody>();
    body.useGravity = false;
    body.isKinematic = kinematic;
    return body;
  }
};
