#pragma once
// Something that counts its users: each Load adds one, each Unload takes one.

namespace QV {

class IRefConuter {
 public:
  virtual ~IRefConuter() = default;
  [[nodiscard]] virtual int RefCount() const = 0;
  virtual void Load() = 0;
  virtual void Unload() = 0;
};

}  // namespace QV
