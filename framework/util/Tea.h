#pragma once
// A 16-cycle TEA over byte arrays, enciphered and deciphered in place in whole
// 8-byte blocks, each read as two big-endian 32-bit words. Bytes after the last
// whole block stay as they are.
//
// The key is a setting: set it at start-up, before any use.

#include <array>
#include <cstdint>
#include <span>

namespace QV {

class Tea {
 public:
  using Key = std::array<std::uint32_t, 4>;

  static constexpr std::int32_t times = 16;  // the published cipher uses 32
  static constexpr Key kDefaultKeys{0x7C41E95A, 0x3D8B02F6, 0x9F60A3B7, 0x52CE8D14};
  // UINT32_MAX is the standard library's macro, hence the longer name.
  static constexpr std::uint64_t UINT32_MAX_VALUE = 0xFFFFFFFF;
  static constexpr std::uint64_t BYTE_1 = 0xFF;
  static constexpr std::uint64_t BYTE_2 = 0xFF00;
  static constexpr std::uint64_t BYTE_3 = 0xFF0000;
  static constexpr std::uint64_t BYTE_4 = 0xFF000000;
  static constexpr std::uint64_t delta = 0x9E3779B9;

  static void encrypt(std::span<std::uint8_t> src);
  static void decrypt(std::span<std::uint8_t> src);

  static void SetKeys(const Key& value) { keys = value; }
  static const Key& Keys() { return keys; }

 private:
  static std::uint64_t bytes_to_uint32(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);
  static void long_to_bytes(std::uint64_t n, std::span<std::uint8_t> dest, std::size_t offset);
  static std::uint64_t long_to_uint32(std::uint64_t n) { return n & UINT32_MAX_VALUE; }

  static inline Key keys = kDefaultKeys;
};

}  // namespace QV
