#pragma once
// Camera: a view into the scene from its object's transform, looking along +z
// with y up. Perspective by default (vertical fieldOfView in degrees), or
// orthographic (orthographicSize = half the view height in world units).
// Screen points are pixels of the whole Screen with the origin at the bottom
// left; their z is the distance along the view direction.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Ray.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
 public:
  float fieldOfView = 60.0f;
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;
  float depth = 0.0f;  // cameras draw in increasing depth
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
  int cullingMask = ~0;  // layers this camera sees

  // The first enabled camera on an active object tagged "MainCamera", or nullptr.
  [[nodiscard]] static Camera* main();
  // Every enabled camera on an active object, in the order they were enabled.
  [[nodiscard]] static std::vector<Camera*> allCameras();

  [[nodiscard]] int pixelWidth() const;
  [[nodiscard]] int pixelHeight() const;
  [[nodiscard]] float aspect() const;

  [[nodiscard]] Vector3 WorldToScreenPoint(const Vector3& world) const;
  [[nodiscard]] Vector3 WorldToViewportPoint(const Vector3& world) const;
  // The world point at screen.z along the view through pixel (screen.x, screen.y).
  [[nodiscard]] Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  // The ray from the near plane through a pixel (z is ignored).
  [[nodiscard]] Ray ScreenPointToRay(const Vector3& screen) const;
  [[nodiscard]] Ray ScreenPointToRay(const Vector2& screen) const { return ScreenPointToRay(Vector3(screen)); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  // Half the view's width and height at distance 1 (perspective) or in world
  // units (orthographic).
  [[nodiscard]] Vector2 HalfExtent() const;
  // Camera-space point at a view distance through a viewport point.
  [[nodiscard]] Vector3 ViewportToCameraSpace(float vx, float vy, float distance) const;
};
