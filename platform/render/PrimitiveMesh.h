#pragma once
// PrimitiveMesh: the unit meshes of the primitive shapes a MeshRenderer draws,
// built on the CPU once. Sizes follow MeshRenderer: cube 1 x 1 x 1, plane 1 x 1
// in x and z facing +y, quad 1 x 1 in x and y facing -z, sphere of diameter 1,
// cylinder of diameter 1 and height 2, capsule 1 wide and 2 tall; all centred
// on the origin. Triangles wind clockwise seen from outside (the world is
// left-handed: y up, +z forward, +x right).

#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/render/MeshRenderer.h"

// Curved shapes come in three tessellations, chosen by the pixels they cover.
enum class MeshDetail { High = 0, Low = 1, Tiny = 2 };

struct MeshVertex {
  glm::vec3 position;
  glm::vec3 normal;
};

class PrimitiveMesh {
 public:
  static constexpr int kShapeCount = 6;
  static constexpr int kDetailCount = 3;

  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;

  static PrimitiveMesh Build(PrimitiveType shape, MeshDetail detail);

  [[nodiscard]] int triangleCount() const { return static_cast<int>(indices.size() / 3); }

 private:
  // A point of a profile turned about the y axis: distance from the axis,
  // height, and the normal's (outward, up) components.
  struct ProfilePoint {
    float radius, y, normalOut, normalUp;
  };
  void Lathe(const std::vector<ProfilePoint>& profile, int segments);
  // A square face around centre spanned by +-u and +-v.
  void AddFace(glm::vec3 centre, glm::vec3 normal, glm::vec3 u, glm::vec3 v);
  // Adds a triangle wound clockwise about its vertices' normals; slivers are dropped.
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  static std::vector<ProfilePoint> SphereProfile(int rings);
  static std::vector<ProfilePoint> CapsuleProfile(int hemisphereRings);
  static std::vector<ProfilePoint> CylinderProfile();
};
