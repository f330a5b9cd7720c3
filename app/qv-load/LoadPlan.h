#pragma once
// What one client of qv-load sends and expects back, and what it saw: the
// requests by sequence number, the check of each reply, the latencies.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include "app/qv-load/LoadOptions.h"
#include "framework/net/Bytes.h"
#include "framework/net/Packet.h"

namespace Load {

using Clock = std::chrono::steady_clock;

// Request number seq: LevelEnterReq when even, LevelEndBattleReq (no pass)
// when odd, for level seq % levels + 1, under the server's command for it.
[[nodiscard]] Networks::Packet Request(std::int32_t seq, std::int32_t levels);
[[nodiscard]] Networks::Bytes RequestBytes(std::int32_t seq, std::int32_t levels);
// The reply type the server answers request seq with.
[[nodiscard]] const google::protobuf::Descriptor* ReplyType(std::int32_t seq);

// One client's progress; used by one thread at a time.
class ClientLog {
 public:
  explicit ClientLog(std::int32_t requests) : mSent(static_cast<std::size_t>(requests)) {}

  void Sent(std::int32_t seq) { mSent[static_cast<std::size_t>(seq)] = Clock::now(); }
  // A reply with this sequence arrived; expected is the sequence it should
  // have. Counts it good (with its latency) or an error.
  void Replied(std::int32_t seq, std::int32_t expected, bool ok, const std::string& what);
  void Error(const std::string& what);

  [[nodiscard]] std::int64_t good() const { return static_cast<std::int64_t>(mLatencies.size()); }
  [[nodiscard]] std::int64_t errors() const { return mErrors; }
  [[nodiscard]] const std::vector<std::int64_t>& latencies() const { return mLatencies; }  // microseconds
  [[nodiscard]] const std::string& firstError() const { return mFirstError; }

 private:
  std::vector<Clock::time_point> mSent;
  std::vector<std::int64_t> mLatencies;
  std::int64_t mErrors = 0;
  std::string mFirstError;
};

}  // namespace Load
