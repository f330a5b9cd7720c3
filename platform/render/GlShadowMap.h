#pragma once
// GlShadowMap: the depth of the scene as the directional light sees it, for
// the mesh pass to darken what lies in shadow. The light's orthographic box is
// fitted to the part of the ground plane (y = 0) the camera sees, raised by
// kCasterHeight so units and props standing on it cast; so the map's texels
// go where the player looks, however the camera is posed.
//
// The mesh pass hands it a stream of casters already in world space: one
// extra draw, depth only.

#include <epoxy/gl.h>

#include <glm/mat4x4.hpp>
#include <string>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderFrame.h"

class GlShadowMap {
 public:
  // Texels per side: about one per pixel of a portrait phone window across
  // the ground in view; more only adds work for a software rasteriser.
  static constexpr int kSize = 512;
  static constexpr float kCasterHeight = 8.0f;  // world units above the ground that still cast
  static constexpr float kMaxReach = 90.0f;     // ground farther along the view casts nothing

  GlShadowMap() = default;
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  bool Init(std::string& error);
  // The light's view-projection for this pass; also where the map is drawn.
  [[nodiscard]] static glm::mat4 Fit(const CameraPass& pass, const DirectionalLight& light);
  // Draws indexCount indices of the bound vertex array into the map with
  // lightViewProjection (positions in attribute 0), then restores the
  // framebuffer and viewport it found.
  void Draw(GLuint vao, int indexCount, const glm::mat4& lightViewProjection);
  [[nodiscard]] GLuint texture() const { return texture_; }

 private:
  GlProgram program_;
  GLuint framebuffer_ = 0, texture_ = 0;
};
