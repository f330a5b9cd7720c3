#pragma once
// RenderMath: matrices for drawing. World space is left-handed (y up, +z
// forward); the view matrix flips z into OpenGL's right-handed eye space, so
// the projection is the usual one and screen positions match
// Camera::WorldToScreenPoint.

#include <glm/gtc/quaternion.hpp>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

class Camera;
class Transform;

class RenderMath {
 public:
  static glm::vec3 ToGlm(const Vector3& v) { return {v.x, v.y, v.z}; }
  static glm::quat ToGlm(const Quaternion& q) { return {q.w, q.x, q.y, q.z}; }

  // Translation, rotation and scale of a transform relative to its parent.
  static glm::mat4 LocalMatrix(const Transform& transform);
  // Object to world, through every parent.
  static glm::mat4 WorldMatrix(const Transform& transform);
  // World to OpenGL eye space: the camera's inverse pose, z flipped. Scale is ignored.
  static glm::mat4 ViewMatrix(const Camera& camera);
  static glm::mat4 ProjectionMatrix(const Camera& camera, float aspect);
  // The inverse transpose of the model's upper 3 x 3, for normals.
  static glm::mat3 NormalMatrix(const glm::mat4& model);
};
