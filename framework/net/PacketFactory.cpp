#include "framework/net/PacketFactory.h"

#include "framework/net/CommonMethod.h"
#include "framework/net/DEF.h"
#include "framework/net/StreamBufferPool.h"
#include "platform/base/Assert.h"

#include <cstring>

namespace Networks {
namespace {

constexpr std::size_t kBodyOffset = DEF::HEAD_SIZE + DEF::MSG_HEAD;

void WriteInt32(std::uint8_t* at, std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  at[0] = static_cast<std::uint8_t>(v >> 24);
  at[1] = static_cast<std::uint8_t>(v >> 16);
  at[2] = static_cast<std::uint8_t>(v >> 8);
  at[3] = static_cast<std::uint8_t>(v);
}

std::int32_t ReadInt32(const std::uint8_t* at) {
  return static_cast<std::int32_t>((std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
                                   (std::uint32_t{at[2]} << 8) | std::uint32_t{at[3]});
}

}  // namespace

static_assert(PacketFactory::PacketSize(0) ==
              DEF::HEAD_SIZE + DEF::MSG_HEAD + DEF::HASH_CODE);

void PacketFactory::Frame(std::uint8_t* packet, std::size_t bodySize, const PacketBase& head) {
  std::memset(packet, 0xFF, DEF::HEAD_FIXED_FLAG);
  WriteInt32(packet + 4, static_cast<std::int32_t>(bodySize + DEF::MSG_HEAD + DEF::HASH_CODE));
  std::uint8_t* msgHead = packet + DEF::HEAD_SIZE;
  msgHead[0] = head.format;
  WriteInt32(msgHead + 1, head.state);
  WriteInt32(msgHead + 5, head.sequence);
  WriteInt32(msgHead + 9, head.command);
  msgHead[13] = head.module;
  const auto hash = static_cast<std::uint64_t>(CommonMethod::Hash(packet + kBodyOffset, bodySize));
  WriteInt32(packet + kBodyOffset + bodySize, static_cast<std::int32_t>(hash >> 32));
}

Bytes PacketFactory::GetPacket(std::span<const std::uint8_t> buffer, std::uint8_t format,
                               std::int32_t stat, std::int32_t seq, std::int32_t cmd,
                               std::uint8_t moudle) {
  Bytes packet(PacketSize(buffer.size()));
  if (!buffer.empty()) std::memcpy(packet.data() + kBodyOffset, buffer.data(), buffer.size());
  Frame(packet.data(), buffer.size(), {format, stat, seq, cmd, moudle});
  return packet;
}

Bytes PacketFactory::GetPacket(const google::protobuf::Message& body, const PacketBase& head) {
  const auto bodySize = body.ByteSizeLong();
  // Head, body and trailer cover every byte, so the array need not be zeroed.
  Bytes packet = StreamBufferPool::GetBufferForOverwrite(static_cast<std::int32_t>(PacketSize(bodySize)));
  body.SerializeWithCachedSizesToArray(packet.data() + kBodyOffset);
  Frame(packet.data(), bodySize, head);
  return packet;
}

void PacketFactory::GetMessageHead(std::span<const std::uint8_t> msgHead, std::uint8_t& format,
                                   std::int32_t& stat, std::int32_t& seq, std::int32_t& cmd,
                                   std::uint8_t& moudle) {
  PLATFORM_ASSERT(msgHead.size() >= static_cast<std::size_t>(DEF::MSG_HEAD),
                  "a message head is 14 bytes");
  format = msgHead[0];
  stat = ReadInt32(msgHead.data() + 1);
  seq = ReadInt32(msgHead.data() + 5);
  cmd = ReadInt32(msgHead.data() + 9);
  moudle = msgHead[13];
}

std::int32_t PacketFactory::GetTotalSize(const std::uint8_t* packet) {
  return ReadInt32(packet + DEF::HEAD_FIXED_FLAG);
}

}  // namespace Networks
