/*
 * Builds model, view, projection and normal matrices for column vectors, so in each product the
 * rightmost factor acts first.
 */
#include "platform/render/RenderMath.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "platform/camera/Camera.h"
#include "platform/core/Transform.h"

glm::mat4 RenderMath::LocalMatrix(const Transform& transform) {
  glm::mat4 m = glm::mat4_cast(ToGlm(transform.localRotation()));
  const glm::vec3 scale = ToGlm(transform.localScale());
  // Scaling the rotation's columns gives R * S, so scale acts before rotation; column 3 then adds
  // the translation.
  m[0] *= scale.x;
  m[1] *= scale.y;
  m[2] *= scale.z;
  m[3] = glm::vec4(ToGlm(transform.localPosition()), 1.0f);
  return m;
}

glm::mat4 RenderMath::WorldMatrix(const Transform& transform) {
  glm::mat4 m = LocalMatrix(transform);
  for (const Transform* p = transform.parent(); p; p = p->parent()) m = LocalMatrix(*p) * m;
  return m;
}

glm::mat4 RenderMath::ViewMatrix(const Camera& camera) {
  const Transform& t = camera.transform();
  const glm::mat4 inverseRotation = glm::mat4_cast(glm::inverse(ToGlm(t.rotation())));
  // Applied last, so a point 5 units ahead of the camera ends at eye z = -5.
  const glm::mat4 flipZ = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
  return flipZ * glm::translate(inverseRotation, -ToGlm(t.position()));
}

glm::mat4 RenderMath::ProjectionMatrix(const Camera& camera, float aspect) {
  const float nearPlane = camera.nearClipPlane, farPlane = camera.farClipPlane;
  if (camera.orthographic) {
    const float h = camera.orthographicSize, w = h * aspect;
    return glm::ortho(-w, w, -h, h, nearPlane, farPlane);
  }
  return glm::perspective(glm::radians(camera.fieldOfView), aspect, nearPlane, farPlane);
}

glm::mat3 RenderMath::NormalMatrix(const glm::mat4& model) {
  const glm::mat3 m(model);
  const float det = glm::determinant(m);
  // A scale of 0 on one axis makes the determinant 0 and leaves no inverse, so the matrix is
  // returned as it is.
  if (std::abs(det) < 1e-12f) return m;
  return glm::transpose(glm::inverse(m));
}
