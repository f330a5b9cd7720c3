#pragma once
// SceneCollector: gathers the 3D part of a frame — the light, and for every
// enabled camera (in depth order) the mesh instances it sees, batched by shape
// and detail so the number of draws does not grow with the number of objects,
// plus the see-through meshes far to near and the particles.
//
// Meshes outside a camera's view are culled; curved meshes that cover few
// pixels use a coarser tessellation. Poses from an Animator apply to its
// object and everything below it.

#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "platform/render/RenderFrame.h"

class Animator;
class Camera;
class ParticleSystem;
class RenderRegistry;
class Runtime;
class Transform;

class SceneCollector {
 public:
  // Projected radii in pixels below which curved meshes use less detail.
  static constexpr float kLowDetailPixels = 28.0f;
  static constexpr float kTinyDetailPixels = 7.0f;

  // Fills frame's light and passes for a surface of frame.width x frame.height.
  void Collect(Runtime& runtime, RenderFrame& frame);

 private:
  struct Prepared {
    MeshInstance instance;
    glm::vec3 centre;
    float radius;
    PrimitiveType shape;
    int layerBit;
    bool transparent;
  };

  [[nodiscard]] static bool IsFlatSlab(const glm::mat4& model);
  void ScanScene(Runtime& runtime);
  void Prepare(const RenderRegistry& registry);
  [[nodiscard]] glm::mat4 PosedWorldMatrix(const Transform& transform) const;
  [[nodiscard]] const Animator* AnimatorOn(const Transform& transform) const;
  void FillPass(const Camera& camera, const RenderFrame& frame, CameraPass& pass) const;
  void AddParticles(const Camera& camera, CameraPass& pass) const;
  static DirectionalLight LightOf(const RenderRegistry* registry);

  std::vector<Prepared> prepared_;
  // Posed objects' transforms with their animators, sorted for lookup.
  std::vector<std::pair<const Transform*, const Animator*>> animated_;
  std::vector<const ParticleSystem*> particleSystems_;
  std::vector<Camera*> cameras_;
};
