/*
 * Casts a ray from the main camera when button 0 goes down and calls the active behaviours on the
 * object it hits.
 */
#include "platform/input/ColliderTaps.h"

#include <vector>

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

void ColliderTaps::Deliver() {
  if (!Input::GetMouseButtonDown(0)) return;
  const Camera* camera = Camera::main();
  if (!camera) return;
  RaycastHit hit;
  const Ray ray = camera->ScreenPointToRay(Input::mousePosition());
  if (!Physics::Raycast(ray, hit, Mathf::Infinity, camera->cullingMask & Physics::DefaultRaycastLayers)) return;
  // References are gathered first because a handler may change the component list or destroy
  // objects; each is checked again just before its call.
  std::vector<Ref<Behaviour>> behaviours;
  for (const auto& component : hit.collider->gameObject().components())
    if (auto* b = dynamic_cast<Behaviour*>(component.get())) behaviours.emplace_back(b);
  for (const Ref<Behaviour>& b : behaviours)
    if (b && b->isActiveAndEnabled()) b->OnMouseDown();
}
