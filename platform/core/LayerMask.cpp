/*
 * Keeps one process-wide table of 32 layer names and translates between names, indexes and bit
 * masks.
 */
#include "platform/core/LayerMask.h"

#include <array>

#include "platform/base/Assert.h"

namespace {

std::array<std::string, 32>& Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    n[8] = "Obstacle";
    return n;
  }();
  return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  const auto& names = Names();
  // Unnamed entries are skipped, so an empty name gives -1 instead of the first unnamed layer;
  // with duplicates the lowest index wins.
  for (int i = 0; i < 32; ++i)
    if (!names[i].empty() && names[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  return layer >= 0 && layer < 32 ? Names()[layer] : std::string();
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  // "Water" (4) and "UI" (5) give 16 | 32 = 48.
  for (std::string_view name : names)
    if (int layer = NameToLayer(name); layer >= 0) mask |= 1 << layer;
  return mask;
}

void LayerMask::SetLayerName(int layer, std::string name) {
  PLATFORM_ASSERT(layer >= 0 && layer < 32, "layer out of range 0..31");
  Names()[layer] = std::move(name);
}
