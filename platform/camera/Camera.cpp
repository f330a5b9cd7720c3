/*
 * Converts points between world, viewport and screen space, and keeps the running runtime's list
 * of enabled cameras. World points are turned into camera space, divided by the view's half extent
 * and mapped to 0..1, then scaled to pixels; the way back undoes these steps in reverse. Both
 * directions share HalfExtent, so a change to the projection must go there to keep them
 * consistent. OnEnable and OnDisable maintain the list that main and allCameras read.
 */
#include "platform/camera/Camera.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Screen.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/math/Mathf.h"

PLATFORM_COMPONENT(Camera, Behaviour, FIELD(fieldOfView), FIELD(nearClipPlane), FIELD(farClipPlane),
                   FIELD(orthographic), FIELD(orthographicSize), FIELD(depth), FIELD(clearFlags),
                   FIELD(backgroundColor), FIELD(cullingMask))

namespace {

// Enabled cameras of the runtime, in the order they were enabled.
class CameraList final : public RuntimeService {
 public:
  explicit CameraList(Runtime&) {}
  std::vector<Camera*> cameras;
};

// The reference is to the live list, or to a shared empty one when no runtime or list exists;
// allCameras copies it, so its callers may toggle cameras while iterating.
const std::vector<Camera*>& EnabledCameras() {
  static const std::vector<Camera*> none;
  if (!Runtime::Exists()) return none;
  const CameraList* list = Runtime::Current().FindService<CameraList>();
  return list ? list->cameras : none;
}

// Keeps a divisor away from zero without changing its sign, so a point in the
// camera's own plane projects far off screen instead of to infinity.
float SafeDepth(float z) {
  constexpr float kMin = 1e-6f;
  return std::fabs(z) < kMin ? (z < 0 ? -kMin : kMin) : z;
}

}  // namespace

Camera* Camera::main() {
  for (Camera* camera : EnabledCameras())
    if (camera->CompareTag("MainCamera")) return camera;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() { return EnabledCameras(); }

void Camera::OnEnable() { Runtime::Current().Service<CameraList>().cameras.push_back(this); }

void Camera::OnDisable() { std::erase(Runtime::Current().Service<CameraList>().cameras, this); }

int Camera::pixelWidth() const { return Screen::width(); }
int Camera::pixelHeight() const { return Screen::height(); }
float Camera::aspect() const { return float(pixelWidth()) / float(pixelHeight()); }

Vector2 Camera::HalfExtent() const {
  // At the default orthographic size of 5 and a 1080 x 1920 screen, the half extent is (2.8125,
  // 5).
  const float halfHeight = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector3 local = transform().InverseTransformDirection(world - transform().position());
  const Vector2 half = HalfExtent();
  // Only perspective shrinks with distance. The returned z stays unclamped, and a negative z,
  // behind the camera, also mirrors x and y, so callers must check its sign.
  const float scale = orthographic ? 1.0f : SafeDepth(local.z);
  return {(local.x / (half.x * scale) + 1.0f) * 0.5f, (local.y / (half.y * scale) + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

Vector3 Camera::ViewportToCameraSpace(float vx, float vy, float distance) const {
  const Vector2 half = HalfExtent();
  const float scale = orthographic ? 1.0f : distance;
  return {(vx * 2.0f - 1.0f) * half.x * scale, (vy * 2.0f - 1.0f) * half.y * scale, distance};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  const Vector3 local =
      ViewportToCameraSpace(screen.x / float(pixelWidth()), screen.y / float(pixelHeight()), screen.z);
  return transform().position() + transform().TransformDirection(local);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
  const float vx = screen.x / float(pixelWidth());
  const float vy = screen.y / float(pixelHeight());
  const Vector3 nearPoint = ViewportToCameraSpace(vx, vy, nearClipPlane);
  // In camera space the eye is the origin, so the near point is also the perspective direction;
  // this needs a nonzero nearClipPlane. Orthographic rays are all parallel.
  const Vector3 direction = orthographic ? Vector3::forward : nearPoint;
  return Ray(transform().position() + transform().TransformDirection(nearPoint),
             transform().TransformDirection(direction));
}
