#pragma once
// RenderRegistry: the runtime service that knows what there is to draw — the
// enabled mesh renderers and lights on active objects. Components join in
// OnEnable and leave in OnDisable, so templates and inactive objects are never
// listed. Removal swaps with the last entry: order carries no meaning.

#include <vector>

#include "platform/core/Runtime.h"

class Light;
class MeshRenderer;

class RenderRegistry final : public RuntimeService {
 public:
  explicit RenderRegistry(Runtime&) {}

  void Add(MeshRenderer& renderer);
  void Remove(MeshRenderer& renderer);
  void Add(Light& light);
  void Remove(Light& light);

  [[nodiscard]] const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }
  [[nodiscard]] const std::vector<Light*>& lights() const { return lights_; }

 private:
  std::vector<MeshRenderer*> meshRenderers_;
  std::vector<Light*> lights_;
};
