/*
 * Checks how a message body becomes a framed packet and how the head is read back, together with
 * the body hash and the type name clean-up in CommonMethod. The packet tests lean on the hash
 * tests, since a packet ends with the upper 32 bits of its body's hash. A packet is four 0xFF
 * bytes, a big-endian size, a 14-byte head, the body and a 4-byte trailer. Pooled packets go back
 * to StreamBufferPool once compared.
 */
#include "framework/net/PacketFactory.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "framework/net/CommonMethod.h"
#include "framework/net/DEF.h"
#include "framework/net/StreamBufferPool.h"
#include "level_enter_req.pb.h"
#include "login_req.pb.h"

using Networks::Bytes;
using Networks::CommonMethod;
using Networks::PacketFactory;

namespace {

Bytes Of(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Big-endian read. The bytes at to at + 3 must exist, as nothing here checks the range. Each byte
// is widened before its shift because 0xFF << 24 does not fit a signed int.
std::uint32_t ReadU32(const Bytes& bytes, std::size_t at) {
  return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
         (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}

// Each step is hash = (hash << 7) ^ byte. For "abc": 0x61, then 0x3080 ^ 0x62 = 0x30E2, then
// 0x187100 ^ 0x63 = 0x187163.
TEST(CommonMethodTest, HashShiftsBySevenAndXorsEachByte) {
  struct Case {
    std::string body;
    std::uint64_t hash;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 0x0000000000187163ull},
      {"123456789", 0x3164CDA356CDDC39ull},
  };
  for (const auto& c : cases) {
    const Bytes body = Of(c.body);
    EXPECT_EQ(static_cast<std::uint64_t>(CommonMethod::Hash(body.data(), body.size())), c.hash) << c.body;
  }
  // Only the first len bytes count.
  const Bytes longer = Of("abcdef");
  EXPECT_EQ(CommonMethod::Hash(longer.data(), 3), 0x187163);
  // Bodies longer than the ten bytes that stay within 64 bits: the same as
  // folding every byte.
  Bytes body;
  for (int n = 0; n < 40; ++n) {
    std::uint64_t folded = 0;
    // A byte followed by nine others has been shifted by 63 and keeps one bit; after a tenth it is
    // gone. From eleven bytes on, the last ten alone decide the hash.
    for (const std::uint8_t b : body) folded = (folded << 7) ^ b;
    EXPECT_EQ(static_cast<std::uint64_t>(CommonMethod::Hash(body.data(), body.size())), folded) << n << " bytes";
    body.push_back(static_cast<std::uint8_t>(0x9D * n + 0x41));
  }
}

TEST(PacketFactoryTest, LaysOutHeadBodyAndUpperHalfOfTheHash) {
  struct Case {
    std::string body;
    std::uint32_t trailer;
  };
  // "abc" hashes to 00 18 71 63 in its lower half: the trailer is the upper.
  const Case cases[] = {{"", 0}, {"abc", 0}, {"123456789", 0x3164CDA3}};
  for (const auto& c : cases) {
    const Bytes packet = PacketFactory::GetPacket(Of(c.body), 0, 0, 0, 0, 0);
    const std::size_t n = c.body.size();
    ASSERT_EQ(packet.size(), n + 26) << c.body;
    EXPECT_EQ(ReadU32(packet, 0), 0xFFFFFFFFu);
    // The size field leaves out the marker and itself, so it is 14 head bytes + n + 4 trailer
    // bytes, 8 less than the packet's length.
    EXPECT_EQ(ReadU32(packet, 4), n + 18);
    EXPECT_EQ(std::string(packet.begin() + 22, packet.begin() + 22 + static_cast<std::ptrdiff_t>(n)), c.body);
    EXPECT_EQ(ReadU32(packet, 22 + n), c.trailer) << c.body;
  }
}

TEST(PacketFactoryTest, TrailerIsTheUpperHalfOfTheBodyHashAtEveryLength) {
  Bytes body;
  for (int n = 0; n < 40; ++n) {
    const Bytes packet = PacketFactory::GetPacket(body, 0, 0, 0, 0, 0);
    const auto hash = static_cast<std::uint64_t>(CommonMethod::Hash(body.data(), body.size()));
    EXPECT_EQ(ReadU32(packet, 22 + body.size()), hash >> 32) << n << " bytes";
    body.push_back(static_cast<std::uint8_t>(0xB7 * n + 0x5F));
  }
}

TEST(PacketFactoryTest, LevelEnterReqPacketIsByteExact) {
  LevelEnterReq request;
  request.set_level_id(3);
  const std::string body = request.SerializeAsString();
  // After the size 0x14 (2 body bytes + 18) come format 1, stat 0, seq 7, cmd 0x3E9 = 1001 and
  // moudle 2, then the body 08 03. That body hashes to 0x403, so the trailer is zero.
  const Bytes expected = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x14, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00,
                          0x00, 0x00, 0x07, 0x00, 0x00, 0x03, 0xE9, 0x02, 0x08, 0x03, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(PacketFactory::GetPacket(Of(body), 1, 0, 7, 1001, 2), expected);
  // The pooled form, serialised in place, is the same packet.
  Bytes pooled = PacketFactory::GetPacket(request, {1, 0, 7, 1001, 2});
  EXPECT_EQ(pooled, expected);
  Networks::StreamBufferPool::RecycleBuffer(std::move(pooled));
}

TEST(PacketFactoryTest, MessageHeadReadsBackEveryField) {
  struct Case {
    std::uint8_t format;
    std::int32_t stat, seq, cmd;
    std::uint8_t moudle;
  };
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  // The extremes show that the sign and all four bytes of each integer survive, and that the two
  // single-byte fields are unsigned.
  const Case cases[] = {{0, 0, 0, 0, 0}, {1, 0, 7, 1001, 2}, {255, -1, kMin, kMax, 255}, {9, 0x01020304, -2, 65536, 128}};
  for (const auto& c : cases) {
    const Bytes packet = PacketFactory::GetPacket(Of("xy"), c.format, c.stat, c.seq, c.cmd, c.moudle);
    std::uint8_t format = 0, moudle = 0;
    std::int32_t stat = 0, seq = 0, cmd = 0;
    PacketFactory::GetMessageHead({packet.data() + Networks::DEF::HEAD_SIZE, 14}, format, stat, seq, cmd, moudle);
    EXPECT_EQ(format, c.format);
    EXPECT_EQ(stat, c.stat);
    EXPECT_EQ(seq, c.seq);
    EXPECT_EQ(cmd, c.cmd);
    EXPECT_EQ(moudle, c.moudle);
    EXPECT_EQ(PacketFactory::GetTotalSize(packet.data()), 20);
  }
}

TEST(PacketFactoryTest, PooledPacketOfAnEmptyMessageIsTheBareFrame) {
  Bytes packet = PacketFactory::GetPacket(LoginReq{}, {});
  ASSERT_EQ(packet.size(), 26u);
  EXPECT_EQ(ReadU32(packet, 4), 18u);
  EXPECT_EQ(ReadU32(packet, 22), 0u);
  Networks::StreamBufferPool::RecycleBuffer(std::move(packet));
}

// Commas vanish but the space after a comma stays with the piece it precedes. A key=value piece is
// dropped, yet closing brackets at its end are kept: "PublicKeyToken=abc]]" leaves "]]". Not each
// plain trailing name goes: "GameAssembly" does, "Other" does not.
TEST(CommonMethodTest, HandleTypeFullNameKeepsOnlyTheTypePieces) {
  struct Case {
    std::string name, expected;
  };
  const Case cases[] = {
      {"Foo", "Foo"},
      {"Foo, GameAssembly", "Foo"},
      {"Foo, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null", "Foo"},
      {"List`1[[Bar, Game]], mscorlib", "List`1[[Bar Game]]"},
      {"Dict[[K, Lib, PublicKeyToken=abc]], Other", "Dict[[K Lib]] Other"},
      {"A,,B", "AB"},
  };
  for (const auto& c : cases) EXPECT_EQ(CommonMethod::HandleTypeFullName(c.name), c.expected) << c.name;
}

}  // namespace
