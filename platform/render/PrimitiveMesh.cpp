/*
 * Builds indexed triangles with normals for the unit shapes. Flat shapes and the cube come from
 * AddFace, round ones from Lathe, which turns a profile of points around the y axis. Both store
 * their vertices first and then call AddTriangle, which reads positions and normals back to drop
 * empty triangles and choose the winding.
 */
#include "platform/render/PrimitiveMesh.h"

#include <array>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace {

constexpr float kPi = 3.14159265358979f;

struct Resolution {
  int segments;  // around the y axis
  int rings;     // per hemisphere (capsule) or pole to pole (sphere)
};

// The detail's value indexes tables of three, finest first, so it must be 0, 1 or 2. Flat shapes
// and the cube take the default row but do not use it.
Resolution ResolutionOf(PrimitiveType shape, MeshDetail detail) {
  const int d = int(detail);
  switch (shape) {
    case PrimitiveType::Sphere: return std::array{Resolution{18, 10}, Resolution{6, 4}, Resolution{4, 2}}[d];
    case PrimitiveType::Capsule: return std::array{Resolution{18, 4}, Resolution{6, 1}, Resolution{4, 1}}[d];
    default: return std::array{Resolution{20, 1}, Resolution{8, 1}, Resolution{4, 1}}[d];
  }
}

}  // namespace

PrimitiveMesh PrimitiveMesh::Build(PrimitiveType shape, MeshDetail detail) {
  PrimitiveMesh mesh;
  const Resolution res = ResolutionOf(shape, detail);
  switch (shape) {
    case PrimitiveType::Cube:
      // Each face gets its own four vertices so that its normal stays flat: 24 vertices and 36
      // indices in all. Opposite faces share u and v, which mirrors one of them; AddTriangle
      // corrects the winding.
      for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
          glm::vec3 n(0.0f), u(0.0f), v(0.0f);
          n[axis] = sign;
          u[(axis + 1) % 3] = 1.0f;
          v[(axis + 2) % 3] = 1.0f;
          mesh.AddFace(n * 0.5f, n, u * 0.5f, v * 0.5f);
        }
      }
      break;
    case PrimitiveType::Plane: mesh.AddFace({0, 0, 0}, {0, 1, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}); break;
    case PrimitiveType::Quad: mesh.AddFace({0, 0, 0}, {0, 0, -1}, {0.5f, 0, 0}, {0, 0.5f, 0}); break;
    case PrimitiveType::Sphere: mesh.Lathe(SphereProfile(res.rings), res.segments); break;
    case PrimitiveType::Capsule: mesh.Lathe(CapsuleProfile(res.rings), res.segments); break;
    case PrimitiveType::Cylinder: mesh.Lathe(CylinderProfile(), res.segments); break;
  }
  return mesh;
}

void PrimitiveMesh::AddFace(glm::vec3 centre, glm::vec3 normal, glm::vec3 u, glm::vec3 v) {
  // Indices count from the vertices already stored, so faces can be added one after another. u and
  // v are half extents: 0.5 gives a side of 1.
  const auto base = static_cast<std::uint32_t>(vertices.size());
  for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)})
    vertices.push_back({centre + u * corner.x + v * corner.y, normal});
  AddTriangle(base, base + 1, base + 2);
  AddTriangle(base, base + 2, base + 3);
}

void PrimitiveMesh::Lathe(const std::vector<ProfilePoint>& profile, int segments) {
  const auto base = static_cast<std::uint32_t>(vertices.size());
  // One column more than segments: the last repeats the first one's position, so s + 1 needs no
  // wrapping. A sphere of 18 segments and 10 rings has 11 x 19 = 209 vertices.
  const auto columns = static_cast<std::uint32_t>(segments + 1);
  for (const ProfilePoint& p : profile) {
    for (int s = 0; s <= segments; ++s) {
      const float angle = 2.0f * kPi * float(s) / float(segments);
      const glm::vec3 out(std::sin(angle), 0.0f, std::cos(angle));
      vertices.push_back({out * p.radius + glm::vec3(0, p.y, 0),
                          glm::normalize(out * p.normalOut + glm::vec3(0, p.normalUp, 0))});
    }
  }
  for (std::uint32_t ring = 0; ring + 1 < profile.size(); ++ring) {
    for (std::uint32_t s = 0; s < std::uint32_t(segments); ++s) {
      // a and b lie on this ring, c and d beside them on the next.
      const std::uint32_t a = base + ring * columns + s, b = a + 1, c = a + columns, d = c + 1;
      AddTriangle(a, b, d);
      AddTriangle(a, d, c);
    }
  }
}

void PrimitiveMesh::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const glm::vec3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
  const glm::vec3 cross = glm::cross(pb - pa, pc - pa);
  // At a pole a whole ring shares one point, so one triangle of each quad there has no area. The
  // 18 by 10 sphere keeps 324 of its 360.
  if (glm::length(cross) < 1e-7f) return;
  // The stored normals decide the winding, so callers may list corners in either order. The Quad's
  // corners give a cross product along +z against a normal of -z, so its triangles are swapped.
  const glm::vec3 outward = vertices[a].normal + vertices[b].normal + vertices[c].normal;
  // In a left-handed world a triangle whose cross product points outward is
  // seen clockwise from outside.
  if (glm::dot(cross, outward) >= 0) indices.insert(indices.end(), {a, b, c});
  else indices.insert(indices.end(), {a, c, b});
}

std::vector<PrimitiveMesh::ProfilePoint> PrimitiveMesh::SphereProfile(int rings) {
  std::vector<ProfilePoint> profile;
  for (int r = 0; r <= rings; ++r) {
    // Runs from the bottom pole to the top one, giving rings + 1 points. On a sphere about the
    // origin the normal is the position's direction, hence the same cosine and sine without the
    // 0.5.
    const float phi = -kPi / 2 + kPi * float(r) / float(rings);
    profile.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
  }
  return profile;
}

std::vector<PrimitiveMesh::ProfilePoint> PrimitiveMesh::CapsuleProfile(int hemisphereRings) {
  std::vector<ProfilePoint> profile;
  // Two half spheres centred at y -0.5 and 0.5, each including its equator. Lathe joins the two
  // equators like any neighbouring rings, and that band is the straight wall.
  for (float centre : {-0.5f, 0.5f}) {
    const float from = centre < 0 ? -kPi / 2 : 0.0f;
    for (int r = 0; r <= hemisphereRings; ++r) {
      const float phi = from + (kPi / 2) * float(r) / float(hemisphereRings);
      profile.push_back({0.5f * std::cos(phi), centre + 0.5f * std::sin(phi), std::cos(phi), std::sin(phi)});
    }
  }
  return profile;
}

// Six points make five bands: bottom cap, side and top cap, with an empty band at each repeated
// rim that AddTriangle drops.
std::vector<PrimitiveMesh::ProfilePoint> PrimitiveMesh::CylinderProfile() {
  // The rim points repeat with the cap's and the side's normals for hard edges.
  return {{0.0f, -1.0f, 0, -1}, {0.5f, -1.0f, 0, -1}, {0.5f, -1.0f, 1, 0},
          {0.5f, 1.0f, 1, 0},   {0.5f, 1.0f, 0, 1},   {0.0f, 1.0f, 0, 1}};
}
