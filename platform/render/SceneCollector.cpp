/*
 * Turns the live scene into a light and one pass per camera. Collect fixes the order: ScanScene
 * runs before Prepare, which looks up animators in animated_, and Prepare runs before FillPass,
 * which reads prepared_. World matrices, bounding spheres and colours are therefore computed once
 * per frame and shared by the cameras, while culling, detail and sorting are repeated for each.
 * The member vectors are scratch space refilled by every Collect, so the pointers they hold mean
 * nothing after that call.
 */
#include "platform/render/SceneCollector.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/PoseSolver.h"
#include "platform/render/RenderMath.h"
#include "platform/render/RenderRegistry.h"

namespace {

// Radius of the sphere around each unit mesh.
float UnitRadius(PrimitiveType shape) {
  // Half diagonals rounded up, so that the sphere encloses the mesh: the cube's is sqrt(3) / 2 =
  // 0.866, the cylinder's sqrt(0.25 + 1) = 1.118, and the plane's and quad's sqrt(0.5) = 0.707.
  switch (shape) {
    case PrimitiveType::Sphere: return 0.5f;
    case PrimitiveType::Capsule: return 1.0f;
    case PrimitiveType::Cylinder: return 1.12f;
    case PrimitiveType::Cube: return 0.87f;
    default: return 0.71f;
  }
}

bool IsCurved(PrimitiveType shape) {
  return shape == PrimitiveType::Sphere || shape == PrimitiveType::Capsule || shape == PrimitiveType::Cylinder;
}

float MaxAxisLength(const glm::mat4& m) {
  // Compares squared lengths so that one root is enough: axis scales 1, 3 and 2 give sqrt(9) = 3.
  return std::sqrt(std::max({glm::dot(glm::vec3(m[0]), glm::vec3(m[0])), glm::dot(glm::vec3(m[1]), glm::vec3(m[1])),
                             glm::dot(glm::vec3(m[2]), glm::vec3(m[2]))}));
}

glm::vec4 ToVec4(const Color& c) { return {c.r, c.g, c.b, c.a}; }

MeshDetail DetailFor(float pixels) {
  // Both limits are exclusive: exactly 7 pixels is already Low, and exactly 28 is High.
  if (pixels < SceneCollector::kTinyDetailPixels) return MeshDetail::Tiny;
  return pixels < SceneCollector::kLowDetailPixels ? MeshDetail::Low : MeshDetail::High;
}

// The view volume of a camera in eye space, for sphere tests.
struct ViewVolume {
  bool orthographic;
  float halfWidth, halfHeight;  // at distance 1 (perspective) or in units
  float nearPlane, farPlane;

  // Whether a sphere at eye-space centre (z towards the viewer) can be seen.
  [[nodiscard]] bool Sees(glm::vec3 centre, float radius) const {
    const float depth = -centre.z;
    // A sphere that merely touches the range between the near and far planes is kept.
    if (depth + radius < nearPlane || depth - radius > farPlane) return false;
    if (orthographic) return std::fabs(centre.x) - radius <= halfWidth && std::fabs(centre.y) - radius <= halfHeight;
    return Inside(std::fabs(centre.x), depth, halfWidth, radius) &&
           Inside(std::fabs(centre.y), depth, halfHeight, radius);
  }
  static bool Inside(float offset, float depth, float slope, float radius) {
    // Signed distance from the side plane offset = slope * depth, positive outside. With slope 1,
    // offset 3 and depth 1 it is (3 - 1) * 0.707 = 1.41, so a sphere of radius 1.5 is still seen.
    // Callers pass the absolute offset, which lets one plane stand for both sides.
    const float cosA = 1.0f / std::sqrt(1.0f + slope * slope);
    return offset * cosA - depth * slope * cosA <= radius;
  }
  // Screen pixels covered by a radius at a depth, for a surface this tall.
  [[nodiscard]] float Pixels(float radius, float depth, int height) const {
    // Half the visible height at this depth. The floor of 1e-3 avoids a zero or negative extent
    // when the centre is level with or behind the camera. Radius 0.5 at depth 10 with halfHeight
    // 0.5 on 1000 rows covers 0.5 / 5 * 1000 * 0.5 = 50 pixels.
    const float extent = orthographic ? halfHeight : halfHeight * std::max(depth, 1e-3f);
    return radius / extent * float(height) * 0.5f;
  }
};

ViewVolume VolumeOf(const Camera& camera, float aspect) {
  // The tangent of half the vertical angle is the half height at distance 1: 90 degrees gives 1.
  const float half = camera.orthographic ? camera.orthographicSize : std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  return {camera.orthographic, half * aspect, half, camera.nearClipPlane, camera.farClipPlane};
}

}  // namespace

void SceneCollector::Collect(Runtime& runtime, RenderFrame& frame) {
  const RenderRegistry* registry = runtime.FindService<RenderRegistry>();
  frame.light = LightOf(registry);
  ScanScene(runtime);
  prepared_.clear();
  if (registry) Prepare(*registry);
  cameras_ = Camera::allCameras();
  // Stable, so cameras of equal depth keep their order from allCameras.
  std::stable_sort(cameras_.begin(), cameras_.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  frame.passCount = static_cast<int>(cameras_.size());
  // Grows but does not shrink, so entries past passCount hold old data and must not be drawn.
  if (frame.passes.size() < cameras_.size()) frame.passes.resize(cameras_.size());
  for (std::size_t i = 0; i < cameras_.size(); ++i) FillPass(*cameras_[i], frame, frame.passes[i]);
}

DirectionalLight SceneCollector::LightOf(const RenderRegistry* registry) {
  DirectionalLight light;
  // Just the first light listed counts. Without one, a fixed rotation stands in, and colour and
  // ambient keep the DirectionalLight defaults.
  const Light* source = registry && !registry->lights().empty() ? registry->lights().front() : nullptr;
  const Quaternion rotation = source ? source->transform().rotation() : Quaternion::Euler(50, -30, 0);
  light.towardLight = -glm::normalize(RenderMath::ToGlm(rotation * Vector3::forward));
  if (source) {
    light.color = glm::vec3(source->color.r, source->color.g, source->color.b) * source->intensity;
    light.ambient = source->ambientIntensity;
  }
  return light;
}

// One walk over the live objects finds the animators (for poses) and the
// particle systems. Exact type checks keep it cheap.
void SceneCollector::ScanScene(Runtime& runtime) {
  animated_.clear();
  particleSystems_.clear();
  for (GameObject* go : runtime.LiveObjects()) {
    if (!go->activeInHierarchy()) continue;
    for (const auto& component : go->components()) {
      // The dynamic type must match exactly, which makes the static_casts valid; a class derived
      // from Animator would be passed over.
      const std::type_info& type = typeid(*component);
      if (type == typeid(Animator))
        animated_.emplace_back(&go->transform(), static_cast<Animator*>(component.get()));
      else if (type == typeid(ParticleSystem))
        particleSystems_.push_back(static_cast<ParticleSystem*>(component.get()));
    }
  }
  // Ordered by transform address, as the binary search in AnimatorOn requires.
  std::sort(animated_.begin(), animated_.end());
}

const Animator* SceneCollector::AnimatorOn(const Transform& transform) const {
  auto it = std::lower_bound(animated_.begin(), animated_.end(), &transform,
                             [](const auto& entry, const Transform* t) { return entry.first < t; });
  return it != animated_.end() && it->first == &transform ? it->second : nullptr;
}

// A floor or a mat: so flat for its width that its shadow would fall on
// nothing but itself. Leaving it out of the shadow map saves filling the whole
// map with the ground every frame.
bool SceneCollector::IsFlatSlab(const glm::mat4& model) {
  constexpr float kFlatness = 0.05f;
  auto extent = [&](int axis) {
    // Length of the unit cube's world box along one axis. A scale of (10, 0.1, 10) is flat, as 0.1
    // < 0.05 * 10; tilted 45 degrees about z, its height is about 7.1 and it casts a shadow again.
    return std::abs(model[0][axis]) + std::abs(model[1][axis]) + std::abs(model[2][axis]);
  };
  return extent(1) < kFlatness * std::max(extent(0), extent(2));
}

glm::mat4 SceneCollector::PosedWorldMatrix(const Transform& transform) const {
  glm::mat4 m(1.0f);
  // Climbs from the object to the root, multiplying each parent on the left. A pose goes between
  // an object's local matrix and what has been gathered below it, so it acts in that object's own
  // space and carries its children along.
  for (const Transform* t = &transform; t; t = t->parent()) {
    glm::mat4 pose(1.0f);
    const Animator* animator = animated_.empty() ? nullptr : AnimatorOn(*t);
    if (animator && PoseSolver::Pose(*animator, pose))
      m = RenderMath::LocalMatrix(*t) * pose * m;
    else
      m = RenderMath::LocalMatrix(*t) * m;
  }
  return m;
}

void SceneCollector::Prepare(const RenderRegistry& registry) {
  for (const MeshRenderer* renderer : registry.meshRenderers()) {
    if (renderer->color.a <= 0.0f) continue;
    // The offset is applied on the right, in the object's own space, so it turns and scales with
    // the object.
    const glm::mat4 model =
        glm::translate(PosedWorldMatrix(renderer->transform()), RenderMath::ToGlm(renderer->center));
    // The meshes are centred on the origin, so the translation column is the sphere's centre.
    // Masking with 31 keeps the shift in range (layer 3 gives bit 8), and an alpha of 0.999 or
    // more counts as opaque.
    Prepared p{{model, ToVec4(renderer->color), RenderMath::NormalMatrix(model),
                renderer->castShadows && !IsFlatSlab(model)},
               glm::vec3(model[3]),
               UnitRadius(renderer->shape) * MaxAxisLength(model),
               renderer->shape,
               1 << (renderer->gameObject().layer() & 31),
               renderer->color.a < 0.999f};
    prepared_.push_back(p);
  }
}

void SceneCollector::FillPass(const Camera& camera, const RenderFrame& frame, CameraPass& pass) const {
  pass.Clear();
  // A surface of zero height gets aspect 1 instead of a division by zero.
  const float aspect = frame.height > 0 ? float(frame.width) / float(frame.height) : 1.0f;
  pass.view = RenderMath::ViewMatrix(camera);
  pass.projection = RenderMath::ProjectionMatrix(camera, aspect);
  pass.eye = RenderMath::ToGlm(camera.transform().position());
  pass.forward = RenderMath::ToGlm(camera.transform().forward());
  pass.orthographic = camera.orthographic;
  pass.clearFlags = camera.clearFlags;
  pass.background = ToVec4(camera.backgroundColor);
  const ViewVolume volume = VolumeOf(camera, aspect);
  for (const Prepared& p : prepared_) {
    if (!(camera.cullingMask & p.layerBit)) continue;
    const glm::vec3 eye(pass.view * glm::vec4(p.centre, 1.0f));
    if (!volume.Sees(eye, p.radius)) continue;
    // Flat-faced shapes gain nothing from finer tessellation, so they stay in their High batch at
    // every distance.
    const MeshDetail detail =
        IsCurved(p.shape) ? DetailFor(volume.Pixels(p.radius, -eye.z, frame.height)) : MeshDetail::High;
    if (p.transparent)
      pass.transparent.push_back({p.shape, detail, -eye.z, p.instance});
    else
      pass.opaque[std::size_t(CameraPass::BatchIndex(p.shape, detail))].instances.push_back(p.instance);
  }
  // Blending needs whatever lies behind to be drawn already; depth is taken at each mesh's centre.
  std::sort(pass.transparent.begin(), pass.transparent.end(),
            [](const TransparentMesh& a, const TransparentMesh& b) { return a.depth > b.depth; });
  AddParticles(camera, pass);
}

void SceneCollector::AddParticles(const Camera& camera, CameraPass& pass) const {
  for (const ParticleSystem* system : particleSystems_) {
    // The layer mask is the one filter here: particles are neither tested against the view volume
    // nor sorted.
    if (!(camera.cullingMask & (1 << (system->gameObject().layer() & 31)))) continue;
    for (const ParticleSystem::Particle& particle : system->particles())
      pass.particles.push_back({RenderMath::ToGlm(particle.position), particle.size, ToVec4(particle.color)});
  }
}
