/*
 * Lists mesh renderers and lights; a renderer stores its own index, so it leaves without a search,
 * unlike a light.
 */
#include "platform/render/RenderRegistry.h"

#include <algorithm>

#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

void RenderRegistry::Add(MeshRenderer& renderer) {
  if (renderer.registrySlot_ >= 0) return;
  renderer.registrySlot_ = static_cast<int>(meshRenderers_.size());
  meshRenderers_.push_back(&renderer);
}

void RenderRegistry::Remove(MeshRenderer& renderer) {
  const int slot = renderer.registrySlot_;
  if (slot < 0) return;
  MeshRenderer* last = meshRenderers_.back();
  meshRenderers_[std::size_t(slot)] = last;
  // Must precede the reset to -1: when the renderer is itself the last entry, both lines write the
  // same field.
  last->registrySlot_ = slot;
  meshRenderers_.pop_back();
  renderer.registrySlot_ = -1;
}

void RenderRegistry::Add(Light& light) {
  if (std::find(lights_.begin(), lights_.end(), &light) == lights_.end()) lights_.push_back(&light);
}

void RenderRegistry::Remove(Light& light) { std::erase(lights_, &light); }
