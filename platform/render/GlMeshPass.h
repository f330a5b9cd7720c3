#pragma once
// GlMeshPass: draws a camera pass's meshes with one instanced draw per shape
// and detail (and per run of one shape among the see-through meshes), then its
// particles as one instanced draw of camera-facing quads.

#include <array>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "platform/render/GlProgram.h"
#include "platform/render/RenderFrame.h"

class GlMeshPass {
 public:
  GlMeshPass() = default;
  ~GlMeshPass();
  GlMeshPass(const GlMeshPass&) = delete;
  GlMeshPass& operator=(const GlMeshPass&) = delete;

  bool Init(std::string& error);
  // Draws one pass; returns the number of draw calls made.
  int Draw(const CameraPass& pass, const DirectionalLight& light);

 private:
  struct MeshBuffers {
    GLuint vao = 0, vertices = 0, indices = 0;
    GLsizei indexCount = 0;
  };
  void UploadMeshes();
  void PointInstances(std::size_t byteOffset) const;
  int DrawOpaque(const CameraPass& pass);
  int DrawTransparent(const CameraPass& pass);
  int DrawParticles(const CameraPass& pass);

  GlProgram meshProgram_;
  GlProgram particleProgram_;
  std::array<MeshBuffers, CameraPass::kBatchCount> meshes_{};
  GLuint instanceBuffer_ = 0;
  GLuint particleVao_ = 0, particleCorners_ = 0, particleBuffer_ = 0;
  std::vector<MeshInstance> staging_;
};
