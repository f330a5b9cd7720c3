#include "platform/render/GlMeshPass.h"

#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Shaders.h"

namespace {

constexpr GLuint kFirstInstanceAttribute = 2;

void* ByteOffset(std::size_t bytes) { return reinterpret_cast<void*>(bytes); }

}  // namespace

GlMeshPass::~GlMeshPass() {
  if (!instanceBuffer_) return;  // never initialised: there may be no context
  for (MeshBuffers& m : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertices);
    glDeleteBuffers(1, &m.indices);
  }
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteVertexArrays(1, &particleVao_);
  glDeleteBuffers(1, &particleCorners_);
  glDeleteBuffers(1, &particleBuffer_);
}

bool GlMeshPass::Init(std::string& error) {
  if (!meshProgram_.Build(Shaders::kMeshVertex, Shaders::kMeshFragment, error)) return false;
  if (!particleProgram_.Build(Shaders::kParticleVertex, Shaders::kParticleFragment, error)) return false;
  glGenBuffers(1, &instanceBuffer_);
  UploadMeshes();

  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glGenVertexArrays(1, &particleVao_);
  glBindVertexArray(particleVao_);
  glGenBuffers(1, &particleCorners_);
  glBindBuffer(GL_ARRAY_BUFFER, particleCorners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  glGenBuffers(1, &particleBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  for (GLuint a = 1; a <= 2; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), ByteOffset((a - 1) * 4 * sizeof(float)));
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return true;
}

void GlMeshPass::UploadMeshes() {
  for (int shape = 0; shape < PrimitiveMesh::kShapeCount; ++shape) {
    for (int detail = 0; detail < PrimitiveMesh::kDetailCount; ++detail) {
      const PrimitiveMesh mesh = PrimitiveMesh::Build(PrimitiveType(shape), MeshDetail(detail));
      MeshBuffers& m = meshes_[std::size_t(CameraPass::BatchIndex(PrimitiveType(shape), MeshDetail(detail)))];
      glGenVertexArrays(1, &m.vao);
      glBindVertexArray(m.vao);
      glGenBuffers(1, &m.vertices);
      glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
      glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                   GL_STATIC_DRAW);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), ByteOffset(offsetof(MeshVertex, position)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), ByteOffset(offsetof(MeshVertex, normal)));
      glGenBuffers(1, &m.indices);
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
      glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint32_t)),
                   mesh.indices.data(), GL_STATIC_DRAW);
      m.indexCount = GLsizei(mesh.indices.size());
      for (GLuint a = kFirstInstanceAttribute; a < kFirstInstanceAttribute + 8; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
      }
    }
  }
  glBindVertexArray(0);
}

// Points the bound mesh's instance attributes at instances from byteOffset in
// the instance buffer: the model's four columns, the colour, the normal
// matrix's three columns.
void GlMeshPass::PointInstances(std::size_t byteOffset) const {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  constexpr GLsizei stride = sizeof(MeshInstance);
  for (GLuint column = 0; column < 4; ++column)
    glVertexAttribPointer(kFirstInstanceAttribute + column, 4, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(byteOffset + offsetof(MeshInstance, model) + column * 4 * sizeof(float)));
  glVertexAttribPointer(kFirstInstanceAttribute + 4, 4, GL_FLOAT, GL_FALSE, stride,
                        ByteOffset(byteOffset + offsetof(MeshInstance, color)));
  for (GLuint column = 0; column < 3; ++column)
    glVertexAttribPointer(kFirstInstanceAttribute + 5 + column, 3, GL_FLOAT, GL_FALSE, stride,
                          ByteOffset(byteOffset + offsetof(MeshInstance, normalMatrix) + column * 3 * sizeof(float)));
}

int GlMeshPass::Draw(const CameraPass& pass, const DirectionalLight& light) {
  const glm::mat4 viewProjection = pass.projection * pass.view;
  glUseProgram(meshProgram_.id());
  glUniformMatrix4fv(meshProgram_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(meshProgram_.Uniform("uTowardLight"), 1, glm::value_ptr(light.towardLight));
  glUniform3fv(meshProgram_.Uniform("uLightColor"), 1, glm::value_ptr(light.color));
  glUniform1f(meshProgram_.Uniform("uAmbient"), light.ambient);

  staging_.clear();
  for (const MeshBatch& batch : pass.opaque) staging_.insert(staging_.end(), batch.instances.begin(), batch.instances.end());
  for (const TransparentMesh& mesh : pass.transparent) staging_.push_back(mesh.instance);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(staging_.size() * sizeof(MeshInstance)), staging_.data(), GL_STREAM_DRAW);

  int draws = DrawOpaque(pass) + DrawTransparent(pass);
  draws += DrawParticles(pass);
  glBindVertexArray(0);
  return draws;
}

int GlMeshPass::DrawOpaque(const CameraPass& pass) {
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  int draws = 0;
  std::size_t first = 0;
  for (std::size_t b = 0; b < pass.opaque.size(); ++b) {
    const std::size_t count = pass.opaque[b].instances.size();
    if (count == 0) continue;
    glBindVertexArray(meshes_[b].vao);
    PointInstances(first * sizeof(MeshInstance));
    glDrawElementsInstanced(GL_TRIANGLES, meshes_[b].indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    first += count;
    ++draws;
  }
  return draws;
}

int GlMeshPass::DrawTransparent(const CameraPass& pass) {
  if (pass.transparent.empty()) return 0;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  const std::size_t base = staging_.size() - pass.transparent.size();
  int draws = 0;
  for (std::size_t i = 0; i < pass.transparent.size();) {
    const TransparentMesh& head = pass.transparent[i];
    std::size_t end = i + 1;
    while (end < pass.transparent.size() && pass.transparent[end].shape == head.shape &&
           pass.transparent[end].detail == head.detail)
      ++end;
    const MeshBuffers& m = meshes_[std::size_t(CameraPass::BatchIndex(head.shape, head.detail))];
    glBindVertexArray(m.vao);
    PointInstances((base + i) * sizeof(MeshInstance));
    glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, GLsizei(end - i));
    ++draws;
    i = end;
  }
  glDepthMask(GL_TRUE);
  return draws;
}

int GlMeshPass::DrawParticles(const CameraPass& pass) {
  if (pass.particles.empty()) return 0;
  glUseProgram(particleProgram_.id());
  glUniformMatrix4fv(particleProgram_.Uniform("uView"), 1, GL_FALSE, glm::value_ptr(pass.view));
  glUniformMatrix4fv(particleProgram_.Uniform("uProjection"), 1, GL_FALSE, glm::value_ptr(pass.projection));
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(pass.particles.size() * sizeof(ParticleInstance)), pass.particles.data(),
               GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(particleVao_);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, GLsizei(pass.particles.size()));
  glEnable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  return 1;
}
