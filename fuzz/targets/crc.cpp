// CRC-32 of any bytes, the same for both overloads.
#include "framework/util/CRC32.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(crc) {
  const std::uint32_t crc = QV::CRC32::GetCRC32(std::span<const std::uint8_t>(data, size));
  FUZZ_CHECK(QV::CRC32::GetCRC32(std::string_view(reinterpret_cast<const char*>(data), size)) == crc);
  return 0;
}
