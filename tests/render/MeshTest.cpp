// Primitive meshes: sizes as MeshRenderer documents them (height exact, round
// outlines within their facets), every triangle wound clockwise seen from
// outside, and the batching's test of which triangles the camera sees.

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <glm/geometric.hpp>

#include "platform/render/GlMeshPass.h"
#include "platform/render/PrimitiveMesh.h"

namespace {

struct ShapeCase {
  PrimitiveType shape;
  glm::vec3 size;
  glm::vec3 outside;  // for flat shapes, the side they face; zero for solids
};

class PrimitiveMeshTest : public ::testing::TestWithParam<std::tuple<ShapeCase, MeshDetail>> {};

TEST_P(PrimitiveMeshTest, HasDocumentedSizeAndOutwardWinding) {
  const auto [c, detail] = GetParam();
  const PrimitiveMesh mesh = PrimitiveMesh::Build(c.shape, detail);
  ASSERT_GT(mesh.triangleCount(), 0);
  glm::vec3 lo(1e9f), hi(-1e9f);
  for (const MeshVertex& v : mesh.vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
    EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
  }
  for (int axis = 0; axis < 3; ++axis) {
    // Round shapes are faceted: their polygons lie inside the true outline.
    EXPECT_LE(hi[axis] - lo[axis], c.size[axis] + 1e-4f) << "axis " << axis;
    EXPECT_GE(hi[axis] - lo[axis], c.size[axis] * 0.85f) << "axis " << axis;
    EXPECT_NEAR(hi[axis] + lo[axis], 0.0f, 1e-4f) << "centred on axis " << axis;
  }
  for (std::size_t i = 0; i < mesh.indices.size(); i += 3) {
    const glm::vec3 a = mesh.vertices[mesh.indices[i]].position, b = mesh.vertices[mesh.indices[i + 1]].position,
                    d = mesh.vertices[mesh.indices[i + 2]].position;
    const glm::vec3 outward = c.outside == glm::vec3(0) ? (a + b + d) / 3.0f : c.outside;
    EXPECT_GT(glm::dot(glm::cross(b - a, d - a), outward), 0.0f) << "triangle " << i / 3;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PrimitiveMeshTest,
    ::testing::Combine(::testing::Values(ShapeCase{PrimitiveType::Cube, {1, 1, 1}, {}},
                                         ShapeCase{PrimitiveType::Sphere, {1, 1, 1}, {}},
                                         ShapeCase{PrimitiveType::Capsule, {1, 2, 1}, {}},
                                         ShapeCase{PrimitiveType::Cylinder, {1, 2, 1}, {}},
                                         ShapeCase{PrimitiveType::Plane, {1, 0, 1}, {0, 1, 0}},
                                         ShapeCase{PrimitiveType::Quad, {1, 1, 0}, {0, 0, -1}}),
                       ::testing::Values(MeshDetail::High, MeshDetail::Low, MeshDetail::Tiny)));

TEST(PrimitiveMesh, CoarserDetailHasFewerTrianglesForCurvedShapes) {
  for (PrimitiveType shape : {PrimitiveType::Sphere, PrimitiveType::Capsule, PrimitiveType::Cylinder}) {
    EXPECT_LT(PrimitiveMesh::Build(shape, MeshDetail::Low).triangleCount(),
              PrimitiveMesh::Build(shape, MeshDetail::High).triangleCount() / 2);
    EXPECT_LT(PrimitiveMesh::Build(shape, MeshDetail::Tiny).triangleCount(),
              PrimitiveMesh::Build(shape, MeshDetail::Low).triangleCount());
  }
}

}  // namespace

namespace {

TEST(GlMeshPass, DropsTrianglesFacingAwayFromTheCamera) {
  CameraPass perspective;
  perspective.eye = {0, 0, -10};
  perspective.forward = {0, 0, 1};
  CameraPass orthographic = perspective;
  orthographic.orthographic = true;
  struct Case {
    glm::vec3 normal, point;
    bool away;
  } cases[] = {{{0, 0, -1}, {0, 0, 0}, false},  // the near face of a box ahead
               {{0, 0, 1}, {0, 0, 1}, true},    // its far face
               {{1, 0, 0}, {-3, 0, 0}, false},  // a side face seen obliquely
               {{-1, 0, 0}, {3, 0, 0}, false}};
  for (const Case& c : cases) EXPECT_EQ(GlMeshPass::FacesAway(perspective, c.normal, c.point), c.away);
  // Only the view direction counts without perspective.
  EXPECT_TRUE(GlMeshPass::FacesAway(orthographic, {1, 0, 0.1f}, {-3, 0, 0}));
  EXPECT_FALSE(GlMeshPass::FacesAway(orthographic, {1, 0, -0.1f}, {-3, 0, 0}));
}

}  // namespace
