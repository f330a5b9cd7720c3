/*
 * Lays out outgoing packets in one array of exact size: head, body, trailer. Both GetPacket
 * overloads first put the body at its final offset, then call Frame to fill in the bytes around
 * it. That order matters, because the trailer is computed from the body bytes already in the
 * packet.
 */
#include "framework/net/PacketFactory.h"

#include "framework/net/DEF.h"
#include "framework/net/StreamBufferPool.h"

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

// Bits 32..63 of CommonMethod::Hash(body, n). A byte reaches them only while 4
// to 9 bytes follow it (it is shifted 7 bits per later byte), so only those
// bytes are read.
std::uint32_t UpperHalfOfHash(const std::uint8_t* body, std::size_t n) {
  // With 4 bytes after it a byte is shifted by 28, so its top 4 bits land in bits 32..35; with 9
  // after it the shift is 63 and one bit survives. A body of 4 bytes or fewer skips the loop and
  // gives 0.
  constexpr std::size_t kFirst = 4;
  constexpr std::size_t kEnd = 10;
  const std::size_t end = n < kEnd ? n : kEnd;
  std::uint64_t h = 0;
  for (std::size_t after = kFirst; after < end; ++after)
    h ^= std::uint64_t{body[n - 1 - after]} << (7 * after);
  return static_cast<std::uint32_t>(h >> 32);
}

}  // namespace

static_assert(PacketFactory::PacketSize(0) ==
              DEF::HEAD_SIZE + DEF::MSG_HEAD + DEF::HASH_CODE);

void PacketFactory::Frame(std::uint8_t* packet, std::size_t bodySize, const PacketBase& head) {
  std::memset(packet, 0xFF, DEF::HEAD_FIXED_FLAG);
  // The size counts what follows this field, so the first 8 bytes are left out: a 10-byte body
  // gives 28 in a 36-byte packet.
  WriteInt32(packet + 4, static_cast<std::int32_t>(bodySize + DEF::MSG_HEAD + DEF::HASH_CODE));
  std::uint8_t* msgHead = packet + DEF::HEAD_SIZE;
  msgHead[0] = head.format;
  WriteInt32(msgHead + 1, head.state);
  WriteInt32(msgHead + 5, head.sequence);
  WriteInt32(msgHead + 9, head.command);
  msgHead[13] = head.module;
  const std::uint32_t trailer = UpperHalfOfHash(packet + kBodyOffset, bodySize);
  WriteInt32(packet + kBodyOffset + bodySize, static_cast<std::int32_t>(trailer));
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
  // ByteSizeLong also caches the sizes that SerializeWithCachedSizesToArray uses, so body must not
  // change between the two calls.
  const auto bodySize = body.ByteSizeLong();
  // Head, body and trailer cover every byte, so the array need not be zeroed.
  Bytes packet = StreamBufferPool::GetBufferForOverwrite(static_cast<std::int32_t>(PacketSize(bodySize)));
  body.SerializeWithCachedSizesToArray(packet.data() + kBodyOffset);
  Frame(packet.data(), bodySize, head);
  return packet;
}

}  // namespace Networks
