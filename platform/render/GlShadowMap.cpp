#include "platform/render/GlShadowMap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Shaders.h"

namespace {

// Where the view through an NDC corner meets the ground, or the point
// kMaxReach along it when it never does (or only too far away).
glm::vec3 GroundPoint(const glm::mat4& toWorld, glm::vec2 ndc) {
  const glm::vec4 nearPoint = toWorld * glm::vec4(ndc, -1, 1);
  const glm::vec4 farPoint = toWorld * glm::vec4(ndc, 1, 1);
  const glm::vec3 from = glm::vec3(nearPoint) / nearPoint.w;
  const glm::vec3 direction = glm::normalize(glm::vec3(farPoint) / farPoint.w - from);
  float reach = GlShadowMap::kMaxReach;
  if (direction.y < -1e-4f) reach = std::min(reach, -from.y / direction.y);
  return from + direction * std::max(reach, 0.0f);
}

}  // namespace

GlShadowMap::~GlShadowMap() {
  if (!framebuffer_) return;  // never initialised: there may be no context
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &texture_);
}

bool GlShadowMap::Init(std::string& error) {
  if (!program_.Build(Shaders::kShadowVertex, Shaders::kShadowFragment, error)) return false;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kSize, kSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Compared in the sampler: linear filtering then blends four comparisons.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glBindTexture(GL_TEXTURE_2D, 0);
  if (!complete) error = "the shadow map's framebuffer is incomplete";
  return complete;
}

glm::mat4 GlShadowMap::Fit(const CameraPass& pass, const DirectionalLight& light) {
  const glm::mat4 toWorld = glm::inverse(pass.projection * pass.view);
  std::array<glm::vec3, 8> corners;
  const glm::vec2 ndc[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  glm::vec3 centre(0.0f);
  for (int i = 0; i < 4; ++i) {
    corners[std::size_t(i)] = GroundPoint(toWorld, ndc[i]);
    corners[std::size_t(i) + 4] = corners[std::size_t(i)] + glm::vec3(0, kCasterHeight, 0);
    centre += corners[std::size_t(i)] * 0.25f;
  }
  const glm::vec3 toward = glm::normalize(light.towardLight);
  const glm::vec3 up = std::fabs(toward.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  const glm::mat4 view = glm::lookAt(centre + toward * kMaxReach, centre, up);
  glm::vec3 low(1e30f), high(-1e30f);
  for (const glm::vec3& corner : corners) {
    const glm::vec3 v = glm::vec3(view * glm::vec4(corner, 1));
    low = glm::min(low, v);
    high = glm::max(high, v);
  }
  // Eye space looks down -z: near and far are the negated z range, with room
  // behind for casters just outside the box.
  return glm::ortho(low.x, high.x, low.y, high.y, -high.z - kCasterHeight, -low.z + 1.0f) * view;
}

void GlShadowMap::Draw(GLuint vao, int indexCount, const glm::mat4& lightViewProjection) {
  GLint framebuffer = 0, viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
  glGetIntegerv(GL_VIEWPORT, viewport);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, kSize, kSize);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glUseProgram(program_.id());
  glUniformMatrix4fv(program_.Uniform("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  // Both sides cast, so a caster culled for the light still fills its outline.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glBindVertexArray(vao);
  glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  // Hands the map to the rasteriser now (a software one fills it on its own
  // threads while the caller prepares the view), not at the next draw.
  glFlush();
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}
