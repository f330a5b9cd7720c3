#pragma once
// PairFilter: which two colliders may touch at all, decided from a few bits
// per collider before any geometry is tested.

#include <array>
#include <cstdint>
#include <vector>

struct ProxyFlags {
  static constexpr std::uint8_t kTrigger = 1;
  static constexpr std::uint8_t kHasBody = 2;
  static constexpr std::uint8_t kDynamic = 4;  // has a body that is not kinematic
  static constexpr std::uint8_t kSkip = 8;     // takes no part (its shape is not finite)

  std::uint32_t body = 0;  // identity of the body, 0 when static
  std::uint8_t layer = 0;
  std::uint8_t bits = 0;
};

struct PairFilter {
  const std::vector<ProxyFlags>* proxies = nullptr;
  const std::array<std::uint32_t, 32>* layerMatrix = nullptr;  // bit b of row a: layers a and b touch

  // Two colliders touch when one belongs to a body, they do not share it, their
  // layers touch, and either one is a trigger or one body is dynamic.
  [[nodiscard]] bool Accept(std::uint32_t i, std::uint32_t j) const {
    const ProxyFlags& a = (*proxies)[i];
    const ProxyFlags& b = (*proxies)[j];
    const std::uint8_t any = a.bits | b.bits;
    if (!(any & ProxyFlags::kHasBody) || (any & ProxyFlags::kSkip)) return false;
    if (a.body == b.body && a.body != 0) return false;
    if (!(((*layerMatrix)[a.layer] >> b.layer) & 1u)) return false;
    return (any & (ProxyFlags::kTrigger | ProxyFlags::kDynamic)) != 0;
  }
};
