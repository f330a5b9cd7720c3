#pragma once
// CRC-32/MPEG-2: polynomial 0x04C11DB7, most significant bit first, register
// starting at 0xFFFFFFFF, no reflection and no final XOR.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace QV {

class CRC32 {
 public:
  // Entry i is the register after shifting i × 2^24 through eight steps.
  static constexpr std::array<std::uint32_t, 256> crcTable = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t reg = i << 24;
      for (int step = 0; step < 8; ++step) reg = (reg & 0x80000000u) ? (reg << 1) ^ 0x04C11DB7u : reg << 1;
      table[i] = reg;
    }
    return table;
  }();

  static std::uint32_t GetCRC32(std::span<const std::uint8_t> bytes);
  static std::uint32_t GetCRC32(std::string_view bytes);
};

}  // namespace QV
