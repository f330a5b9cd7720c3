#pragma once
// A plain user count. It is not clamped: an Unload too many takes it below 0.

#include <cstdint>

#include "framework/resources/IRefConuter.h"

namespace QV {

class AssetRefCounter : public IRefConuter {
 public:
  std::int32_t refCount = 0;

  [[nodiscard]] int RefCount() const final { return refCount; }
  void Load() override { ++refCount; }
  void Unload() override { --refCount; }
};

}  // namespace QV
