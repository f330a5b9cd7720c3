// The client's receive side: a byte stream cut into packets, fed in pieces of
// the sizes the input names, as reads from a socket arrive.
#include <algorithm>
#include <cstring>

#include "framework/net/NetException.h"
#include "framework/net/NetworkTCP.h"
#include "framework/net/StreamBuffer.h"
#include "fuzz/FuzzTarget.h"

FUZZ_TARGET(packet_framer) {
  QuietConsole();
  static Networks::NetworkTCP network(4096, 4096, [](Result&&, std::uint8_t, std::int32_t, std::int32_t, std::int32_t,
                                                     std::uint8_t) {});
  Networks::StreamBuffer buffer(4096, true, true);
  FuzzInput input(data, size);
  const std::size_t piece = std::size_t(input.TakeByte()) * 8 + 1;
  const auto stream = input.Rest();
  std::int32_t buffered = 0;
  try {
    for (std::size_t at = 0; at < stream.size();) {
      const std::size_t space = std::size_t(buffer.size() - buffered);
      const std::size_t count = std::min({piece, space, stream.size() - at});
      if (count == 0) break;  // a full buffer: the connection would end here
      std::memcpy(buffer.GetBuffer() + buffered, stream.data() + at, count);
      at += count;
      buffered += std::int32_t(count);
      network.DoReceive(buffer, buffered);
      FUZZ_CHECK(buffered >= 0 && buffered <= buffer.size());
    }
  } catch (const Networks::NetException&) {
    // The stream lost its framing: the connection ends.
  }
  return 0;
}
