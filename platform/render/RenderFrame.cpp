/*
 * Empties a camera pass, counts its instances and groups interface triangles into texture runs.
 */
#include "platform/render/RenderFrame.h"

void CameraPass::Clear() {
  for (MeshBatch& batch : opaque) batch.instances.clear();
  transparent.clear();
  particles.clear();
}

std::size_t CameraPass::instanceCount() const {
  std::size_t count = transparent.size();
  for (const MeshBatch& batch : opaque) count += batch.instances.size();
  return count;
}

void UiDrawList::AddTriangle(Sprite* sprite, const UiVertex& a, const UiVertex& b, const UiVertex& c) {
  // Checking just the last run preserves draw order: sprites A, A, B, A give three runs, not two.
  if (draws.empty() || draws.back().sprite != sprite)
    draws.push_back({sprite, static_cast<int>(vertices.size()), 0});
  vertices.insert(vertices.end(), {a, b, c});
  draws.back().vertexCount += 3;
}
