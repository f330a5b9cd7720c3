#pragma once
// Cuts packets out of a received byte stream: the one piece of framing code
// that the client's transport, qv-server and qv-load all use.
//
// A packet is FF FF FF FF | total size T (big-endian, the bytes after this
// field) | 14-byte message head | T - 18 body bytes | 4-byte hash trailer.
// Neither the fixed flag nor the trailer is checked.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>

#include "framework/net/DEF.h"
#include "framework/net/Packet.h"

namespace Networks {

// One packet found at the start of a span of received bytes.
struct FramedPacket {
  PacketBase head;
  std::span<const std::uint8_t> body;
  std::size_t size = 0;  // bytes of the whole packet
  std::int32_t totalSize = 0;
};

class PacketFraming {
 public:
  enum class Status {
    Complete,    // out holds the packet
    Incomplete,  // more bytes are needed (Needed says how many in all)
    Bad,         // the total size is below 18 or above the caller's limit
  };

  // The smallest total size: message head and trailer around an empty body.
  static constexpr std::int32_t kMinTotalSize = DEF::MSG_HEAD + DEF::HASH_CODE;
  static constexpr std::int32_t kNoLimit = std::numeric_limits<std::int32_t>::max();

  // Looks at the packet that starts at bytes[0]. A total size above
  // maxTotalSize is Bad as soon as the 8-byte head is there.
  [[nodiscard]] static Status Next(std::span<const std::uint8_t> bytes, FramedPacket& out,
                                   std::int32_t maxTotalSize = kNoLimit);

  // Bytes the packet starting at bytes[0] needs in all: 8 while its head is
  // incomplete, else 8 + total size (callers check Next first for Bad sizes).
  [[nodiscard]] static std::size_t Needed(std::span<const std::uint8_t> bytes);
};

}  // namespace Networks
