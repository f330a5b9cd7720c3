/*
 * Enciphers and deciphers a byte span in place, block by block. Each block is loaded into two
 * words y and z, mixed for a fixed number of cycles with the four key words and a running sum,
 * then stored back at the same offset. Words are held in 64-bit integers and masked to 32 bits
 * after each step, and decrypt mirrors encrypt exactly, so a change to one needs the matching
 * change to the other.
 */
#include "framework/util/Tea.h"

namespace QV {

namespace {

constexpr std::size_t kBlock = 8;

}  // namespace

std::uint64_t Tea::bytes_to_uint32(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3) {
  return (std::uint64_t{b0} << 24) | (std::uint64_t{b1} << 16) | (std::uint64_t{b2} << 8) | b3;
}

void Tea::long_to_bytes(std::uint64_t n, std::span<std::uint8_t> dest, std::size_t offset) {
  dest[offset] = static_cast<std::uint8_t>((n & BYTE_4) >> 24);
  dest[offset + 1] = static_cast<std::uint8_t>((n & BYTE_3) >> 16);
  dest[offset + 2] = static_cast<std::uint8_t>((n & BYTE_2) >> 8);
  dest[offset + 3] = static_cast<std::uint8_t>(n & BYTE_1);
}

void Tea::encrypt(std::span<std::uint8_t> src) {
  const auto [k0, k1, k2, k3] = keys;
  for (std::size_t offset = 0; offset + kBlock <= src.size(); offset += kBlock) {
    std::uint64_t y = bytes_to_uint32(src[offset], src[offset + 1], src[offset + 2], src[offset + 3]);
    std::uint64_t z = bytes_to_uint32(src[offset + 4], src[offset + 5], src[offset + 6], src[offset + 7]);
    std::uint64_t sum = 0;
    for (std::int32_t cycle = 0; cycle < times; ++cycle) {
      sum = long_to_uint32(sum + delta);
      // The left shift and the sums may spill past bit 31; the masks drop that. Because z stays
      // below 2^32, its right shift brings in zeros.
      y = long_to_uint32(y + long_to_uint32(((z << 4) + k0) ^ (z + sum) ^ ((z >> 5) + k1)));
      z = long_to_uint32(z + long_to_uint32(((y << 4) + k2) ^ (y + sum) ^ ((y >> 5) + k3)));
    }
    long_to_bytes(y, src, offset);
    long_to_bytes(z, src, offset + 4);
  }
}

void Tea::decrypt(std::span<std::uint8_t> src) {
  const auto [k0, k1, k2, k3] = keys;
  for (std::size_t offset = 0; offset + kBlock <= src.size(); offset += kBlock) {
    std::uint64_t y = bytes_to_uint32(src[offset], src[offset + 1], src[offset + 2], src[offset + 3]);
    std::uint64_t z = bytes_to_uint32(src[offset + 4], src[offset + 5], src[offset + 6], src[offset + 7]);
    // Starts at the sum encrypt ends with: 16 × 0x9E3779B9 = 0x9E3779B90, masked to 0xE3779B90.
    std::uint64_t sum = long_to_uint32(delta * times);
    for (std::int32_t cycle = 0; cycle < times; ++cycle) {
      // z is undone first because encrypt computed it from the already updated y.
      z = long_to_uint32(z - long_to_uint32(((y << 4) + k2) ^ (y + sum) ^ ((y >> 5) + k3)));
      y = long_to_uint32(y - long_to_uint32(((z << 4) + k0) ^ (z + sum) ^ ((z >> 5) + k1)));
      sum = long_to_uint32(sum - delta);
    }
    long_to_bytes(y, src, offset);
    long_to_bytes(z, src, offset + 4);
  }
}

}  // namespace QV
