/*
 * Hashes a byte span held in memory, keeping no state between calls; a failing MD5 call surfaces
 * as PackError.
 */
#include "app/qv-pack/FileDigest.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <array>
#include <climits>

#include "app/qv-pack/PackMap.h"

std::string Md5Hex(std::span<const std::uint8_t> bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr) != 1)
    throw PackError("MD5 is not available");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  // High nibble first: the byte 0xA7 becomes "a7", and MD5's 16 bytes become 32 characters.
  for (unsigned int i = 0; i < length; ++i) {
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 15];
  }
  return hex;
}

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  uLong crc = crc32(0L, Z_NULL, 0);
  std::size_t at = 0;
  while (at < bytes.size()) {
    // zlib takes a uInt length, so 5,000,000,000 bytes go as 4,294,967,295 and then 705,032,705,
    // with crc carried across.
    const auto chunk = static_cast<uInt>(std::min<std::size_t>(bytes.size() - at, UINT_MAX));
    crc = crc32(crc, bytes.data() + at, chunk);
    at += chunk;
  }
  return static_cast<std::uint32_t>(crc);
}
