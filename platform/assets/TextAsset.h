#pragma once
// TextAsset: the bytes of a text or binary content file (".txt", ".csv",
// ".bytes"), kept as they are.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Object.h"

class TextAsset : public Object {
 public:
  static std::unique_ptr<TextAsset> Create(std::string name, std::span<const std::uint8_t> bytes);

  [[nodiscard]] const std::string& text() const { return bytes_; }
  [[nodiscard]] std::span<const std::uint8_t> bytes() const {
    return {reinterpret_cast<const std::uint8_t*>(bytes_.data()), bytes_.size()};
  }

 private:
  std::string bytes_;
};
