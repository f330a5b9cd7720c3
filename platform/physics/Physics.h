#pragma once
// Physics: queries of the running runtime's physics world, and its settings.
// Queries see every enabled collider on an active object, triggers included,
// at the transforms' current poses: each query first refreshes every shape
// from its transform, so its cost grows with the number of colliders. Layer
// masks have bit n set for layer n. Main thread only.

#include <vector>

#include "platform/core/LayerMask.h"
#include "platform/math/Mathf.h"
#include "platform/math/Ray.h"
#include "platform/physics/RaycastHit.h"

class Collider;

class Physics {
 public:
  static constexpr int AllLayers = LayerMask::kAll;
  static constexpr int DefaultRaycastLayers = LayerMask::kDefaultRaycastLayers;

  // The nearest collider the ray enters within maxDistance. Colliders that
  // contain the ray's origin are not hit.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                      int layerMask = DefaultRaycastLayers);
  static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers);

  // Whether any collider touches the sphere.
  static bool CheckSphere(const Vector3& position, float radius, int layerMask = DefaultRaycastLayers);
  // Every collider touching the sphere. The pointers are valid within the call.
  static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers);

  [[nodiscard]] static Vector3 gravity();
  static void SetGravity(const Vector3& gravity);
  // Colliders on the two layers pass through each other and report nothing.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  [[nodiscard]] static bool GetIgnoreLayerCollision(int layer1, int layer2);
};
