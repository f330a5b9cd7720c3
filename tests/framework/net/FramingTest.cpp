// Cutting the received byte stream into packets (NetworkTCP::DoReceive),
// driven directly with a buffer, as the receive thread drives it per read.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/net/NetException.h"
#include "framework/net/NetworkTCP.h"
#include "level_enter_res.pb.h"
#include "platform/console/Console.h"
#include "tests/framework/net/NetTestSupport.h"

using Networks::Bytes;
using NetTest::ResultFrame;

namespace {

// What the tests keep of one delivered packet: the result code, the sequence from the head and the
// level unpacked from the content.
struct Delivered {
  std::int32_t code;
  std::int32_t seq;
  std::int32_t level;
};

class FramingTest : public ::testing::Test {
 protected:
  // The callback stands in for the consumer of received packets: it unpacks the content as a
  // LevelEnterRes and records it in order of delivery.
  FramingTest()
      : tcp(0, 256, [this](Result&& result, std::uint8_t, std::int32_t, std::int32_t seq, std::int32_t,
                           std::uint8_t) {
          LevelEnterRes reply;
          result.content().UnpackTo(&reply);
          delivered.push_back({result.code(), seq, reply.level_id()});
        }),
        buffer(256, false, true) {}

  // One read: appends bytes after the buffered ones and frames.
  void Read(const Bytes& bytes) {
    // Nothing here checks the space left, so the bytes of a test must fit in the buffer behind
    // those already held.
    std::memcpy(buffer.GetBuffer() + buffered, bytes.data(), bytes.size());
    buffered += static_cast<std::int32_t>(bytes.size());
    // DoReceive takes the count by reference and lowers it to the bytes it could not use yet,
    // which it leaves at the front of the buffer.
    tcp.DoReceive(buffer, buffered);
  }

  // The level doubles as a payload mark and the sequence as a packet mark, so a test can tell
  // which packet came out and whether its body survived.
  static Bytes Reply(std::int32_t level, std::int32_t seq) {
    LevelEnterRes reply;
    reply.set_level_id(level);
    return ResultFrame(&reply, 0, seq);
  }

  std::vector<std::int32_t> Sequences() const {
    std::vector<std::int32_t> seqs;
    for (const auto& d : delivered) seqs.push_back(d.seq);
    return seqs;
  }

  ConsoleCapture console;
  // Declared before tcp, whose callback appends to it, so it is built earlier and destroyed later.
  std::vector<Delivered> delivered;
  Networks::NetworkTCP tcp;
  Networks::StreamBuffer buffer;
  std::int32_t buffered = 0;
};

TEST_F(FramingTest, TwoPacketsInOneReadAreDeliveredInOrder) {
  Read(NetTest::Concat({Reply(4, 1), Reply(5, 2)}));
  ASSERT_EQ(delivered.size(), 2u);
  EXPECT_EQ(delivered[0].level, 4);
  EXPECT_EQ(delivered[1].level, 5);
  EXPECT_EQ(buffered, 0);
}

TEST_F(FramingTest, PacketSplitOverThreeReadsIsDeliveredOnceWhenComplete) {
  const Bytes packet = Reply(9, 3);
  // The division rounds down; the last read takes the remainder and so completes the packet.
  const std::size_t third = packet.size() / 3;
  Read(Bytes(packet.begin(), packet.begin() + third));
  Read(Bytes(packet.begin() + third, packet.begin() + 2 * third));
  EXPECT_TRUE(delivered.empty());
  EXPECT_EQ(buffered, static_cast<std::int32_t>(2 * third));
  // Kept bytes must lie unchanged at the front, because the next read is written directly behind
  // them.
  EXPECT_EQ(0, std::memcmp(buffer.GetBuffer(), packet.data(), 2 * third));
  Read(Bytes(packet.begin() + 2 * third, packet.end()));
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].level, 9);
  EXPECT_EQ(buffered, 0);
}

TEST_F(FramingTest, PartialHeadOfTheNextPacketIsKeptAtEveryOffset) {
  // The total size sits in bytes 4 to 7 of the head, so with 1 to 7 bytes of the second packet the
  // size cannot be read in full yet.
  for (std::size_t cut = 1; cut <= 7; ++cut) {
    delivered.clear();
    const Bytes first = Reply(1, 10);
    const Bytes second = Reply(2, 20);
    Bytes read = first;
    read.insert(read.end(), second.begin(), second.begin() + static_cast<std::ptrdiff_t>(cut));
    Read(read);
    ASSERT_EQ(delivered.size(), 1u) << "cut " << cut;
    EXPECT_EQ(buffered, static_cast<std::int32_t>(cut));
    // Supplies the rest of the second packet; together with the cut bytes it must give sequence 20
    // exactly once.
    Read(Bytes(second.begin() + static_cast<std::ptrdiff_t>(cut), second.end()));
    EXPECT_EQ(Sequences(), (std::vector<std::int32_t>{10, 20})) << "cut " << cut;
    EXPECT_EQ(buffered, 0);
  }
}

TEST_F(FramingTest, BodyThatIsNoResultIsReportedAndDroppedWithoutHoldingUpTheStream) {
  // 0A 05 'a': a length-delimited field announcing more bytes than follow.
  const Bytes bad = NetTest::Frame(std::string("\x0A\x05" "a", 3));
  // The bad packet has a correct size in its head, so framing can step over its body and find the
  // third packet.
  Read(NetTest::Concat({Reply(1, 1), bad, Reply(3, 3)}));
  EXPECT_EQ(Sequences(), (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(console.Count(LogChannel::Error, "Tcp receive package err : "), 1);
  EXPECT_EQ(buffered, 0);
  // Nothing is delivered twice by the next read.
  Read(Reply(4, 4));
  EXPECT_EQ(Sequences(), (std::vector<std::int32_t>{1, 3, 4}));
}

TEST_F(FramingTest, FlagAndTrailerAreNotChecked) {
  Bytes packet = Reply(6, 6);
  packet[0] = 0x12;
  // An exclusive or with a non-zero mask always changes the byte, so the trailer is sure to differ
  // from the one written.
  packet.back() ^= 0x55;
  Read(packet);
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].level, 6);
}

TEST_F(FramingTest, TotalSizeBelowHeadAndTrailerLosesTheFramingAndThrows) {
  // One positive size that is still too small, then zero and a negative one: with such a size the
  // start of the next packet cannot be found.
  for (const std::int32_t total : {17, 0, -5}) {
    // Read has already counted the bytes when DoReceive throws, so the count is reset to put the
    // next packet at the front.
    buffered = 0;
    Bytes packet = Reply(1, 1);
    // Writes the size with its highest byte first. The unsigned cast turns -5 into FF FF FF FB,
    // while 17 becomes 00 00 00 11.
    packet[4] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(total) >> 24);
    packet[5] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(total) >> 16);
    packet[6] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(total) >> 8);
    packet[7] = static_cast<std::uint8_t>(total);
    EXPECT_THROW(Read(packet), Networks::NetException) << total;
  }
  EXPECT_TRUE(delivered.empty());
}

}  // namespace
