/*
 * Decodes the packet at the front of a byte span without copying, so the body it reports points
 * into the caller's bytes and lives only as long as they do.
 */
#include "framework/net/PacketFraming.h"

#include "framework/net/PacketFactory.h"

namespace Networks {

PacketFraming::Status PacketFraming::Next(std::span<const std::uint8_t> bytes, FramedPacket& out,
                                          std::int32_t maxTotalSize) {
  if (bytes.size() < static_cast<std::size_t>(DEF::HEAD_SIZE)) return Status::Incomplete;
  const std::int32_t total = PacketFactory::GetTotalSize(bytes.data());
  // Checked before waiting for the rest, and it keeps the body length below from going negative:
  // 18 gives an empty body, 28 gives 10 bytes.
  if (total < kMinTotalSize || total > maxTotalSize) return Status::Bad;
  const std::size_t size = static_cast<std::size_t>(DEF::HEAD_SIZE) + static_cast<std::size_t>(total);
  if (bytes.size() < size) return Status::Incomplete;
  const std::uint8_t* msgHead = bytes.data() + DEF::HEAD_SIZE;
  PacketFactory::GetMessageHead({msgHead, static_cast<std::size_t>(DEF::MSG_HEAD)}, out.head.format,
                                out.head.state, out.head.sequence, out.head.command, out.head.module);
  out.body = {msgHead + DEF::MSG_HEAD, static_cast<std::size_t>(total - kMinTotalSize)};
  // Out is written only on the way to Complete; the earlier returns leave it untouched.
  out.size = size;
  out.totalSize = total;
  return Status::Complete;
}

std::size_t PacketFraming::Needed(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < static_cast<std::size_t>(DEF::HEAD_SIZE)) return DEF::HEAD_SIZE;
  const std::int32_t total = PacketFactory::GetTotalSize(bytes.data());
  // A negative total counts as 0, since the cast would turn it into a huge size.
  return static_cast<std::size_t>(DEF::HEAD_SIZE) + static_cast<std::size_t>(total < 0 ? 0 : total);
}

}  // namespace Networks
