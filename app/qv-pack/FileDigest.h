#pragma once
// Digests written to the file list: MD5 in lowercase hexadecimal and CRC-32
// (the zip/PNG polynomial), both of the whole file.

#include <cstdint>
#include <span>
#include <string>

std::string Md5Hex(std::span<const std::uint8_t> bytes);
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);
