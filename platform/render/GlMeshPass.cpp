/*
 * Each Draw rebuilds four CPU-side streams from the camera pass, uploads them and issues their
 * draws. The casters are uploaded and drawn into the shadow map before the other streams are
 * filled; then come opaque meshes, transparent meshes and particles, in that order because the
 * later two blend over what is already there. The streams share one vertex layout and keep their
 * vectors' capacity between calls. Init must have succeeded first, since it builds the programs,
 * the unit meshes and the buffers. Draw ends with depth writing and face culling on, and with
 * blending still enabled.
 */
#include "platform/render/GlMeshPass.h"

#include <algorithm>
#include <cstddef>

#include <glm/gtc/type_ptr.hpp>

#include "platform/render/Shaders.h"

namespace {

// Channels are clamped and rounded to the nearest step, so 0.5 becomes 128. Red sits in the lowest
// byte, which on a little-endian machine puts the bytes in memory as r, g, b, a, the order in
// which the colour attribute reads them.
std::uint32_t PackColor(const glm::vec4& c) {
  auto channel = [](float v) { return std::uint32_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return channel(c.r) | channel(c.g) << 8 | channel(c.b) << 16 | channel(c.a) << 24;
}

// Unit corners of a particle's quad, two triangles.
constexpr glm::vec2 kCorners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
constexpr std::uint32_t kQuadIndices[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

GlMeshPass::~GlMeshPass() {
  if (!opaque_.vao) return;  // never initialised: there may be no context
  for (Stream* s : {&opaque_, &transparent_, &particles_, &casters_}) {
    glDeleteVertexArrays(1, &s->vao);
    glDeleteBuffers(1, &s->vertexBuffer);
    glDeleteBuffers(1, &s->indexBuffer);
  }
}

bool GlMeshPass::Init(std::string& error) {
  if (!program_.Build(Shaders::kMeshVertex, Shaders::kMeshFragment, error) ||
      !unlit_.Build(Shaders::kUnlitVertex, Shaders::kUnlitFragment, error) || !shadowMap_.Init(error))
    return false;
  // Meshes are stored under the same BatchIndex that numbers the pass's opaque batches, so a batch
  // number also picks its mesh.
  for (int shape = 0; shape < PrimitiveMesh::kShapeCount; ++shape)
    for (int detail = 0; detail < PrimitiveMesh::kDetailCount; ++detail)
      meshes_[std::size_t(CameraPass::BatchIndex(PrimitiveType(shape), MeshDetail(detail)))] =
          PrimitiveMesh::Build(PrimitiveType(shape), MeshDetail(detail));
  // Done last, so vao stays zero when a shader fails to build, which the destructor takes to mean
  // there is nothing to delete.
  for (Stream* s : {&opaque_, &transparent_, &particles_, &casters_}) InitStream(*s);
  return true;
}

void GlMeshPass::InitStream(Stream& stream) {
  glGenVertexArrays(1, &stream.vao);
  glBindVertexArray(stream.vao);
  glGenBuffers(1, &stream.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, stream.vertexBuffer);
  glGenBuffers(1, &stream.indexBuffer);
  // The vertex array object remembers this binding, so binding the vao later is enough to bring
  // the index buffer back. The GL_ARRAY_BUFFER binding is not remembered, which is why Upload
  // binds that one again.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, stream.indexBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), ByteOffset(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), ByteOffset(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  // Normalised: a byte of 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), ByteOffset(offsetof(Vertex, color)));
  glBindVertexArray(0);
}

// In a perspective view the line of sight runs from the eye to the point; in an orthographic one
// it is the same everywhere. Only the sign counts, so the normal's length does not matter. Looking
// along (0, 0, 1), a normal of (0, 0, -1) gives -1 and faces the camera; an edge-on triangle gives
// 0 and counts as facing away.
bool GlMeshPass::FacesAway(const CameraPass& pass, glm::vec3 normal, glm::vec3 point) {
  return glm::dot(normal, pass.orthographic ? pass.forward : point - pass.eye) >= 0.0f;
}

void GlMeshPass::AddInstance(Stream& stream, const PrimitiveMesh& mesh, const MeshInstance& instance,
                             const CameraPass& pass) {
  // The mesh's indices start at zero, so they are shifted by the number of vertices already in the
  // stream.
  const auto base = static_cast<std::uint32_t>(stream.vertices.size());
  const std::uint32_t color = PackColor(instance.color);
  for (const MeshVertex& v : mesh.vertices)
    stream.vertices.push_back(
        {glm::vec3(instance.model * glm::vec4(v.position, 1.0f)), instance.normalMatrix * v.normal, color});
  // Taken only after the vertices are appended, because growing the vector can move its storage.
  const Vertex* placed = stream.vertices.data() + base;
  // The model may mirror; the placed corners still wind as they are seen.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const glm::vec3 a = placed[mesh.indices[i]].position, b = placed[mesh.indices[i + 1]].position,
                    c = placed[mesh.indices[i + 2]].position;
    // Only the indices are left out; the vertices stay, as neighbouring triangles may share them.
    // A triangle scaled flat has a zero cross product and is dropped here too.
    if (FacesAway(pass, glm::cross(b - a, c - a), a)) continue;
    stream.indices.insert(stream.indices.end(),
                          {base + mesh.indices[i], base + mesh.indices[i + 1], base + mesh.indices[i + 2]});
  }
}

void GlMeshPass::AddOpaque(const CameraPass& pass) {
  order_.clear();
  for (std::size_t b = 0; b < pass.opaque.size(); ++b)
    for (std::size_t i = 0; i < pass.opaque[b].instances.size(); ++i) {
      const glm::vec3 centre(pass.opaque[b].instances[i].model[3]);
      // Depth is measured along the view direction to the instance's centre, the translation
      // column of its model matrix. Whole instances are sorted, not their triangles.
      order_.push_back({glm::dot(centre - pass.eye, pass.forward), std::uint32_t(b), std::uint32_t(i)});
    }
  std::sort(order_.begin(), order_.end(), [](const Ordered& a, const Ordered& b) { return a.depth < b.depth; });
  for (const Ordered& o : order_) AddInstance(opaque_, meshes_[o.batch], pass.opaque[o.batch].instances[o.index], pass);
}

void GlMeshPass::AddCasters(const CameraPass& pass, const DirectionalLight& light) {
  CameraPass fromLight;  // only what FacesAway reads: a view along the light
  fromLight.orthographic = true;
  fromLight.forward = -light.towardLight;
  for (int shape = 0; shape < PrimitiveMesh::kShapeCount; ++shape)
    for (int detail = 0; detail < PrimitiveMesh::kDetailCount; ++detail) {
      const std::size_t batch = std::size_t(CameraPass::BatchIndex(PrimitiveType(shape), MeshDetail(detail)));
      // One step coarser than the view's choice: a shadow's outline is soft anyway.
      const MeshDetail coarse = MeshDetail(std::min(detail + 1, int(MeshDetail::Tiny)));
      const PrimitiveMesh& mesh = meshes_[std::size_t(CameraPass::BatchIndex(PrimitiveType(shape), coarse))];
      // Instances come from the batch of the view's detail, while the vertices come from the
      // coarser mesh. Transparent meshes and particles are not visited, so they cast no shadow.
      for (const MeshInstance& instance : pass.opaque[batch].instances)
        if (instance.castsShadow) AddInstance(casters_, mesh, instance, fromLight);
    }
}

// Particles face the camera: their quads span the view's right and up axes.
// Their normal points at the light, so they show their own colour fully lit.
void GlMeshPass::AddParticles(Stream& stream, const CameraPass& pass) {
  // The first two columns of the inverse view are the camera's right and up directions in world
  // space. With corners at half a unit, a particle of size 2 reaches 1 unit to each side of its
  // position.
  const glm::mat4 toWorld = glm::inverse(pass.view);
  const glm::vec3 right(toWorld[0]), up(toWorld[1]);
  for (const ParticleInstance& p : pass.particles) {
    const auto base = static_cast<std::uint32_t>(stream.vertices.size());
    const std::uint32_t color = PackColor(p.color);
    // The normal is written as zero; Draw puts this stream through the unlit program.
    for (const glm::vec2& corner : kCorners)
      stream.vertices.push_back({p.position + (right * corner.x + up * corner.y) * p.size, glm::vec3(0), color});
    for (std::uint32_t index : kQuadIndices) stream.indices.push_back(base + index);
  }
}

// Returns before touching GL when there is nothing to draw. Otherwise the stream's vao is left
// bound, and glBufferData replaces the whole storage, so nothing of the previous contents remains.
bool GlMeshPass::Upload(Stream& stream) {
  if (stream.indices.empty()) return false;
  glBindVertexArray(stream.vao);
  glBindBuffer(GL_ARRAY_BUFFER, stream.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(stream.vertices.size() * sizeof(Vertex)), stream.vertices.data(),
               GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(stream.indices.size() * sizeof(std::uint32_t)),
               stream.indices.data(), GL_STREAM_DRAW);
  return true;
}

void GlMeshPass::DrawStream(const Stream& stream) {
  glBindVertexArray(stream.vao);
  glDrawElements(GL_TRIANGLES, GLsizei(stream.indices.size()), GL_UNSIGNED_INT, nullptr);
}

bool GlMeshPass::Flush(Stream& stream) {
  if (!Upload(stream)) return false;
  DrawStream(stream);
  return true;
}

int GlMeshPass::DrawOpaque() {
  const std::size_t triangles = opaque_.indices.size() / 3;
  // Fewer triangles than pieces gives one draw per triangle, and an empty stream gives none, which
  // also avoids dividing by zero below.
  const int pieces = int(std::min<std::size_t>(kOpaquePieces, triangles));
  glBindVertexArray(opaque_.vao);
  for (int piece = 0; piece < pieces; ++piece) {
    // Multiplying before dividing makes each piece start where the last one ended: 10 triangles in
    // 3 pieces split as 0 to 3, 3 to 6 and 6 to 10.
    const std::size_t from = triangles * std::size_t(piece) / std::size_t(pieces);
    const std::size_t to = triangles * std::size_t(piece + 1) / std::size_t(pieces);
    glDrawElements(GL_TRIANGLES, GLsizei((to - from) * 3), GL_UNSIGNED_INT,
                   ByteOffset(from * 3 * sizeof(std::uint32_t)));
    if (piece + 1 < pieces) glFlush();
  }
  return pieces;
}

// glUniform calls act on the program in use, so program_ must be current before this is called.
void GlMeshPass::SetLightUniforms(const DirectionalLight& light, const glm::mat4& lightViewProjection,
                                  float shadowStrength) {
  glUniform3fv(program_.Uniform("uTowardLight"), 1, glm::value_ptr(light.towardLight));
  glUniform3fv(program_.Uniform("uLightColor"), 1, glm::value_ptr(light.color));
  glUniform1f(program_.Uniform("uAmbient"), light.ambient);
  glUniform1f(program_.Uniform("uShadowStrength"), shadowStrength);
  glUniformMatrix4fv(program_.Uniform("uLightViewProjection"), 1, GL_FALSE, glm::value_ptr(lightViewProjection));
  // The shadow map sits on texture unit 1. Unit 0 is made active again so that later texture binds
  // do not replace it.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_.texture());
  glUniform1i(program_.Uniform("uShadowMap"), 1);
  glActiveTexture(GL_TEXTURE0);
}

int GlMeshPass::Draw(const CameraPass& pass, const DirectionalLight& light) {
  for (Stream* s : {&opaque_, &transparent_, &particles_, &casters_}) {
    s->vertices.clear();
    s->indices.clear();
  }
  int draws = 0;
  // Shadows fall on the ground a perspective camera looks at; an
  // orthographic pass (an interface or a map view) goes without. The map goes
  // first: a software rasteriser fills it while the rest is prepared.
  bool shadowed = shadows_ && !pass.orthographic;
  const glm::mat4 lightViewProjection = shadowed ? GlShadowMap::Fit(pass, light) : glm::mat4(1.0f);
  if (shadowed) {
    AddCasters(pass, light);
    // Without casters the map is not drawn, and what it holds is not this frame's.
    shadowed = Upload(casters_);
    if (shadowed) {
      shadowMap_.Draw(casters_.vao, int(casters_.indices.size()), lightViewProjection);
      ++draws;
    }
  }
  AddOpaque(pass);
  for (const TransparentMesh& mesh : pass.transparent)
    AddInstance(transparent_, meshes_[std::size_t(CameraPass::BatchIndex(mesh.shape, mesh.detail))], mesh.instance,
                pass);
  AddParticles(particles_, pass);
  const bool opaque = Upload(opaque_);
  glUseProgram(program_.id());
  const glm::mat4 viewProjection = pass.projection * pass.view;
  glUniformMatrix4fv(program_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  SetLightUniforms(light, lightViewProjection, shadowed ? 1.0f : 0.0f);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  if (opaque) draws += DrawOpaque();

  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // See-through surfaces are still tested against the opaque depth but do not write their own, so
  // they cannot hide one another.
  glDepthMask(GL_FALSE);
  draws += Flush(transparent_) ? 1 : 0;
  if (!particles_.indices.empty()) {
    glUseProgram(unlit_.id());
    glUniformMatrix4fv(unlit_.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
  }
  // The particle corners run counter-clockwise along the view's right and up axes, while
  // GlRenderer makes clockwise the front, so culling would remove the quads.
  glDisable(GL_CULL_FACE);
  draws += Flush(particles_) ? 1 : 0;
  glEnable(GL_CULL_FACE);
  // glClear obeys the depth mask; left off, it would keep the next pass from clearing its depth.
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
  return draws;
}
