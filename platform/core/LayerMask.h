#pragma once
// The 32 named layers. Built in: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast",
// 4 "Water", 5 "UI", 8 "Obstacle"; content may name the others.

#include <initializer_list>
#include <string>
#include <string_view>

struct LayerMask {
  int value = 0;

  // Layer index of a name, or -1.
  static int NameToLayer(std::string_view name);
  // Name of a layer index, or "" when unnamed.
  static std::string LayerToName(int layer);
  // Bit mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string_view> names);
  static void SetLayerName(int layer, std::string name);

  static constexpr int kAll = ~0;
  static constexpr int kIgnoreRaycast = 2;
  // Every layer but "Ignore Raycast": what ray casts use when not told otherwise.
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycast);
};
