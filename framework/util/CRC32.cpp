/*
 * Feeds each byte through the table, indexed by the register's top byte XOR the input; empty input
 * returns 0xFFFFFFFF.
 */
#include "framework/util/CRC32.h"

namespace QV {

std::uint32_t CRC32::GetCRC32(std::span<const std::uint8_t> bytes) {
  std::uint32_t reg = 0xFFFFFFFFu;
  for (const std::uint8_t b : bytes) reg = crcTable[(reg >> 24) ^ b] ^ (reg << 8);
  return reg;
}

std::uint32_t CRC32::GetCRC32(std::string_view bytes) {
  return GetCRC32(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace QV
