#pragma once
// GlMeshPass: draws a camera pass's meshes and particles. Meshes are batched:
// every instance's unit mesh is transformed into world space on the CPU and
// the opaque meshes of the pass go out nearest first in a fixed few draws, the
// see-through ones (far to near) in one more, the particles (camera-facing
// quads) in another. So the number of draws never grows with the number of
// objects, and software rasterisers, which run a vertex pipeline per
// instance, stay fast. Triangles facing away from the camera are dropped on
// the way, which halves what a rasteriser has to set up. Shadow casters go
// into the light's shadow map first, from a stream of their own: the opaque
// meshes one detail step coarser, with the triangles facing away from the
// light dropped, so the extra pass costs a fraction of the main one.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/GlProgram.h"
#include "platform/render/GlShadowMap.h"
#include "platform/render/RenderFrame.h"

class GlMeshPass {
 public:
  static constexpr int kOpaquePieces = 3;

  GlMeshPass() = default;
  ~GlMeshPass();
  GlMeshPass(const GlMeshPass&) = delete;
  GlMeshPass& operator=(const GlMeshPass&) = delete;

  bool Init(std::string& error);
  // Draws one pass; returns the number of draw calls made.
  int Draw(const CameraPass& pass, const DirectionalLight& light);
  // Shadows on or off (on by default).
  void SetShadows(bool on) { shadows_ = on; }

  // Whether a triangle with this (unnormalised, outward) normal through
  // point faces away from the pass's camera.
  static bool FacesAway(const CameraPass& pass, glm::vec3 normal, glm::vec3 point);

 private:
  struct Vertex {
    glm::vec3 position;
    glm::vec3 normal;
    std::uint32_t color;  // RGBA, 8 bits each
  };
  // An opaque instance in the order it is drawn: nearest first, so what lies
  // behind fails the depth test before it is shaded.
  struct Ordered {
    float depth;
    std::uint32_t batch, index;
  };
  struct Stream {
    GLuint vao = 0, vertexBuffer = 0, indexBuffer = 0;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
  };

  void InitStream(Stream& stream);
  void AddInstance(Stream& stream, const PrimitiveMesh& mesh, const MeshInstance& instance, const CameraPass& pass);
  void AddOpaque(const CameraPass& pass);
  // Draws the opaque stream in kOpaquePieces draws with a flush between, so a
  // software rasteriser fills the nearer pieces while the farther ones are set
  // up; returns the draws made.
  int DrawOpaque();
  // Positions only matter in the shadow stream; triangles are culled as the light sees them.
  void AddCasters(const CameraPass& pass, const DirectionalLight& light);
  void AddParticles(Stream& stream, const CameraPass& pass);
  // Uploads the stream; false when it is empty.
  static bool Upload(Stream& stream);
  static void DrawStream(const Stream& stream);
  // Uploads the stream and draws it; false when it was empty.
  static bool Flush(Stream& stream);
  void SetLightUniforms(const DirectionalLight& light, const glm::mat4& lightViewProjection, float shadowStrength);

  GlProgram program_, unlit_;
  std::array<PrimitiveMesh, CameraPass::kBatchCount> meshes_;
  Stream opaque_, transparent_, particles_, casters_;
  std::vector<Ordered> order_;
  GlShadowMap shadowMap_;
  bool shadows_ = true;
};
