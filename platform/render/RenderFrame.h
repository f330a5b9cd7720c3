#pragma once
// RenderFrame: what one frame draws, gathered from the scene by SceneCollector
// and CanvasCollector and handed to a Renderer. Vectors keep their capacity
// from frame to frame, so a steady frame allocates nothing.

#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/camera/Camera.h"
#include "platform/render/PrimitiveMesh.h"

class Sprite;

// One primitive mesh placed in the world.
struct MeshInstance {
  glm::mat4 model;
  glm::vec4 color;
  glm::mat3 normalMatrix;
  bool castsShadow = true;
};

struct MeshBatch {
  std::vector<MeshInstance> instances;
};

struct TransparentMesh {
  PrimitiveType shape;
  MeshDetail detail;
  float depth;  // along the view; drawn far to near
  MeshInstance instance;
};

struct ParticleInstance {
  glm::vec3 position;
  float size;
  glm::vec4 color;
};

// One camera's view of the scene.
struct CameraPass {
  static constexpr int kBatchCount = PrimitiveMesh::kShapeCount * PrimitiveMesh::kDetailCount;
  static constexpr int BatchIndex(PrimitiveType shape, MeshDetail detail) {
    return int(shape) * PrimitiveMesh::kDetailCount + int(detail);
  }

  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 eye{0.0f};      // camera position in the world
  glm::vec3 forward{0.0f};  // view direction in the world
  bool orthographic = false;
  CameraClearFlags clearFlags = CameraClearFlags::Skybox;
  glm::vec4 background{0.0f};
  std::array<MeshBatch, kBatchCount> opaque;
  std::vector<TransparentMesh> transparent;
  std::vector<ParticleInstance> particles;

  void Clear();
  [[nodiscard]] std::size_t instanceCount() const;
};

struct DirectionalLight {
  glm::vec3 towardLight{0.0f, 1.0f, 0.0f};
  glm::vec3 color{1.0f};
  float ambient = 0.45f;
};

// Interface vertices in screen pixels (origin bottom left).
struct UiVertex {
  glm::vec2 position;
  glm::vec2 uv;
  glm::vec4 color;
};

// A run of interface triangles sharing one texture: the font atlas (which
// also holds the solid block for plain rectangles) or a sprite.
struct UiDraw {
  Sprite* sprite = nullptr;  // nullptr: the font atlas
  int firstVertex = 0;
  int vertexCount = 0;
};

struct UiDrawList {
  std::vector<UiVertex> vertices;
  std::vector<UiDraw> draws;

  void Clear() {
    vertices.clear();
    draws.clear();
  }
  // Appends a triangle with the texture, extending the last run when it matches.
  void AddTriangle(Sprite* sprite, const UiVertex& a, const UiVertex& b, const UiVertex& c);
};

struct RenderFrame {
  int width = 0;
  int height = 0;
  DirectionalLight light;
  std::vector<CameraPass> passes;  // in camera depth order
  int passCount = 0;               // passes in use this frame (the rest keep their capacity)
  UiDrawList ui;
};
