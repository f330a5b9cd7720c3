#pragma once
// Fnv1a: a 64-bit FNV-1a hash, fed field by field. Floats are hashed by their
// bits, so two states agree only when they agree exactly.

#include <bit>
#include <cstdint>
#include <string_view>

class Fnv1a {
 public:
  void Add(std::string_view bytes) {
    for (const char c : bytes) {
      value_ ^= std::uint8_t(c);
      value_ *= kPrime;
    }
  }
  void Add(std::uint64_t v) {
    for (int i = 0; i < 8; ++i, v >>= 8) {
      value_ ^= v & 0xff;
      value_ *= kPrime;
    }
  }
  void Add(int v) { Add(std::uint64_t(std::int64_t(v))); }
  void Add(float v) { Add(std::uint64_t(std::bit_cast<std::uint32_t>(v))); }
  void Add(double v) { Add(std::bit_cast<std::uint64_t>(v)); }
  [[nodiscard]] std::uint64_t value() const { return value_; }

 private:
  static constexpr std::uint64_t kPrime = 0x100000001b3ull;
  std::uint64_t value_ = 0xcbf29ce484222325ull;
};
