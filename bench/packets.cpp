// Building and reading back packets of small messages (pooled array, head,
// hash trailer, head read, body parse) beside plain protobuf serialise and
// parse of the same messages into a reused buffer. The framed path is run
// twice: parsing as plain protobuf does, and through MessageParser, which also
// drops undeclared fields (the runtime keeps them; dropping needs reflection).

#include <benchmark/benchmark.h>

#include <vector>

#include "framework/net/MessageParser.h"
#include "framework/net/PacketFactory.h"
#include "framework/net/StreamBufferPool.h"
#include "level_end_battle_req.pb.h"
#include "level_enter_req.pb.h"
#include "login_req.pb.h"

namespace {

// Times three fixed sample messages through three loops each. The sample builders supply the
// message, and two thin wrappers choose at compile time how the shared packet loop parses the
// body. That loop builds a packet, reads it back by fixed byte offsets and recycles its buffer,
// while the plain loop does the same round trip with no framing.
constexpr std::size_t kBodyOffset = 22;

LevelEnterReq EnterRequest() {
  LevelEnterReq message;
  message.set_level_id(3);
  return message;
}

LevelEndBattleReq EndRequest() {
  LevelEndBattleReq message;
  message.set_level_id(12);
  message.set_score(48200);
  message.set_succ(true);
  return message;
}

LoginReq LoginRequest() {
  LoginReq message;
  message.set_account_name("player-0042");
  message.set_device_model("phone");
  message.set_os_type(LoginReq::SYSTEM_ANDROID);
  message.set_client_ver("1.4.2");
  message.set_timestamp(1700000000123);
  return message;
}

// The parsed message lives outside the timed loop, so later passes can reuse memory it already
// holds; the plain loop does likewise, which keeps the two comparable.
template <class Message, bool kDropUnknown>
void PacketBuildAndRead(benchmark::State& state, const Message& message) {
  const Networks::PacketBase head{1, 0, 7, 1001, 2};
  Message parsed;
  for (auto _ : state) {
    Networks::Bytes packet = Networks::PacketFactory::GetPacket(message, head);
    const std::int32_t total = Networks::PacketFactory::GetTotalSize(packet.data());
    Networks::PacketBase read;
    // The head is the 14 bytes from offset 8, so it ends at 8 + 14 = 22, exactly where the body
    // starts.
    Networks::PacketFactory::GetMessageHead({packet.data() + 8, 14}, read.format, read.state, read.sequence,
                                            read.command, read.module);
    // The total exceeds the body by 18, not by the body's offset of 22: a total of 30 means a
    // 12-byte body at bytes 22 to 33.
    const auto size = static_cast<std::size_t>(total - 18);
    // Decided at compile time, so the timed loop carries no branch for it.
    if constexpr (kDropUnknown) {
      Networks::MessageParser::Parse(packet.data() + kBodyOffset, size, parsed);
    } else {
      parsed.ParseFromArray(packet.data() + kBodyOffset, static_cast<int>(size));
    }
    benchmark::DoNotOptimize(parsed);
    // Must come last, since the head and body are read straight from this buffer.
    Networks::StreamBufferPool::RecycleBuffer(std::move(packet));
  }
}

template <class Message>
void BM_PacketBuildAndRead(benchmark::State& state, Message message) {
  PacketBuildAndRead<Message, false>(state, message);
}

template <class Message>
void BM_PacketBuildAndReadDroppingUnknown(benchmark::State& state, Message message) {
  PacketBuildAndRead<Message, true>(state, message);
}

template <class Message>
void BM_PlainSerializeParse(benchmark::State& state, Message message) {
  std::vector<std::uint8_t> buffer;
  Message parsed;
  for (auto _ : state) {
    const auto size = message.ByteSizeLong();
    buffer.resize(size);
    // Relies on the sizes ByteSizeLong cached just above, so the message must not change between
    // the two calls.
    message.SerializeWithCachedSizesToArray(buffer.data());
    parsed.ParseFromArray(buffer.data(), static_cast<int>(size));
    benchmark::DoNotOptimize(parsed);
  }
}

// The second argument only labels the case; the message expression runs inside each benchmark
// call, before its timed loop, and its type selects the template.
BENCHMARK_CAPTURE(BM_PacketBuildAndRead, LevelEnterReq, EnterRequest());
BENCHMARK_CAPTURE(BM_PacketBuildAndReadDroppingUnknown, LevelEnterReq, EnterRequest());
BENCHMARK_CAPTURE(BM_PlainSerializeParse, LevelEnterReq, EnterRequest());
BENCHMARK_CAPTURE(BM_PacketBuildAndRead, LevelEndBattleReq, EndRequest());
BENCHMARK_CAPTURE(BM_PacketBuildAndReadDroppingUnknown, LevelEndBattleReq, EndRequest());
BENCHMARK_CAPTURE(BM_PlainSerializeParse, LevelEndBattleReq, EndRequest());
BENCHMARK_CAPTURE(BM_PacketBuildAndRead, LoginReq, LoginRequest());
BENCHMARK_CAPTURE(BM_PacketBuildAndReadDroppingUnknown, LoginReq, LoginRequest());
BENCHMARK_CAPTURE(BM_PlainSerializeParse, LoginReq, LoginRequest());

}  // namespace
