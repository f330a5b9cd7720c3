#pragma once
// Field widths of the packet format, in bytes.
//
// A packet is: fixed flag FF FF FF FF, total size (big-endian, the bytes that
// follow it), a 14-byte message head (format, state, sequence, command, module),
// the Protocol Buffers body and a 4-byte hash trailer.

#include <cstdint>

namespace Networks {

struct DEF {
  static constexpr std::int32_t HEAD_SIZE = 8;
  static constexpr std::int32_t HEAD_FIXED_FLAG = 4;
  static constexpr std::int32_t HEAD_TOTAL_SIZE = 4;
  static constexpr std::int32_t MSG_HEAD = 14;
  static constexpr std::int32_t MSG_FMT = 1;
  static constexpr std::int32_t MSG_STAT = 4;
  static constexpr std::int32_t MSG_SEQ = 4;
  static constexpr std::int32_t MSG_CMD = 4;
  static constexpr std::int32_t MSG_MODULE = 1;
  static constexpr std::int32_t HASH_CODE = 4;
};

static_assert(DEF::HEAD_SIZE == DEF::HEAD_FIXED_FLAG + DEF::HEAD_TOTAL_SIZE);
static_assert(DEF::MSG_HEAD == DEF::MSG_FMT + DEF::MSG_STAT + DEF::MSG_SEQ + DEF::MSG_CMD + DEF::MSG_MODULE);

}  // namespace Networks
