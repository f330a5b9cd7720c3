/*
 * Forwards each call to the physics world of the runtime current at that moment; nothing is kept
 * here, so gravity and the layer settings belong to that world.
 */
#include "platform/physics/Physics.h"

#include "platform/core/Runtime.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

PhysicsWorld& World() { return Runtime::Current().Service<PhysicsWorld>(); }

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  return World().Raycast(ray, hit, maxDistance, layerMask);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
  RaycastHit ignored;
  return World().Raycast(ray, ignored, maxDistance, layerMask);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask) {
  return World().Raycast(Ray(origin, direction), hit, maxDistance, layerMask);
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask) {
  // With no list to fill, only the yes or no answer is wanted.
  return World().OverlapSphere(position, radius, layerMask, nullptr);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask) {
  std::vector<Collider*> found;
  World().OverlapSphere(position, radius, layerMask, &found);
  return found;
}

Vector3 Physics::gravity() { return World().gravity; }

void Physics::SetGravity(const Vector3& gravity) { World().gravity = gravity; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // The world stores which layers do collide, so the flag is inverted here and again when read.
  World().SetLayerCollision(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  // Layers outside 0 to 31 count as not ignored and never reach the world's lookup.
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return !World().LayersCollide(layer1, layer2);
}
