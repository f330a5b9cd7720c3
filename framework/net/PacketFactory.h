#pragma once
// Builds outgoing packets and reads the message head of incoming ones.
//
// Layout (every integer big-endian): FF FF FF FF | total size = N + 18 |
// format u8 | state i32 | sequence i32 | command i32 | module u8 | body (N) |
// bits 32..63 of CommonMethod::Hash(body). A whole packet is N + 26 bytes.

#include "framework/net/Bytes.h"
#include "framework/net/DEF.h"
#include "framework/net/Packet.h"
#include "platform/base/Assert.h"

#include <google/protobuf/message.h>

#include <cstdint>
#include <span>

namespace Networks {

class PacketFactory {
 public:
  // Bytes of a packet and its body around N body bytes.
  static constexpr std::size_t PacketSize(std::size_t bodySize) { return bodySize + 26; }

  // A new array holding the whole packet around the serialised body buffer.
  [[nodiscard]] static Bytes GetPacket(std::span<const std::uint8_t> buffer, std::uint8_t format,
                                       std::int32_t stat, std::int32_t seq, std::int32_t cmd,
                                       std::uint8_t moudle);

  // The packet of body, serialised straight into a pooled array.
  [[nodiscard]] static Bytes GetPacket(const google::protobuf::Message& body, const PacketBase& head);

  // Reads the five fields of a 14-byte message head. Inline, as the readers
  // of every received packet call it.
  static void GetMessageHead(std::span<const std::uint8_t> msgHead, std::uint8_t& format,
                             std::int32_t& stat, std::int32_t& seq, std::int32_t& cmd,
                             std::uint8_t& moudle) {
    PLATFORM_ASSERT(msgHead.size() >= static_cast<std::size_t>(DEF::MSG_HEAD), "a message head is 14 bytes");
    format = msgHead[0];
    stat = ReadInt32(msgHead.data() + 1);
    seq = ReadInt32(msgHead.data() + 5);
    cmd = ReadInt32(msgHead.data() + 9);
    moudle = msgHead[13];
  }

  // The total-size field of the packet that starts at packet (8 bytes readable).
  [[nodiscard]] static std::int32_t GetTotalSize(const std::uint8_t* packet) {
    return ReadInt32(packet + DEF::HEAD_FIXED_FLAG);
  }

 private:
  static std::int32_t ReadInt32(const std::uint8_t* at) {
    return static_cast<std::int32_t>((std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
                                     (std::uint32_t{at[2]} << 8) | std::uint32_t{at[3]});
  }

  // Writes flag, size, head and trailer around the N body bytes already at 22.
  static void Frame(std::uint8_t* packet, std::size_t bodySize, const PacketBase& head);
};

}  // namespace Networks
