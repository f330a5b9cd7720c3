/*
 * Builds the request for a sequence number and scores the replies to it. The number alone fixes
 * the message type and the level, so a checker can work out what is due without keeping the
 * request. ClientLog pairs each good reply with its send time, so Sent must come before Replied
 * for the same number.
 */
#include "app/qv-load/LoadPlan.h"

#include "app/qv-server/ServerCommands.h"
#include "framework/net/PacketFactory.h"
#include "level_end_battle_req.pb.h"
#include "level_end_battle_res.pb.h"
#include "level_enter_req.pb.h"
#include "level_enter_res.pb.h"

namespace Load {

Networks::Packet Request(std::int32_t seq, std::int32_t levels) {
  Networks::Packet packet;
  packet.format = 1;
  packet.sequence = seq;
  packet.module = 1;
  // With 20 levels, sequence 0 asks for level 1, 19 for level 20, and 20 for level 1 again. levels
  // must be at least 1, as the remainder is undefined for 0.
  const std::int32_t level = seq % levels + 1;
  if (seq % 2 == 0) {
    auto request = std::make_shared<LevelEnterReq>();
    request->set_level_id(level);
    packet.command = QvServer::kLevelEnter;
    packet.body = std::move(request);
  } else {
    auto request = std::make_shared<LevelEndBattleReq>();
    request->set_level_id(level);
    request->set_score(seq);
    packet.command = QvServer::kLevelEndBattle;
    packet.body = std::move(request);
  }
  return packet;
}

Networks::Bytes RequestBytes(std::int32_t seq, std::int32_t levels) {
  const Networks::Packet packet = Request(seq, levels);
  return Networks::PacketFactory::GetPacket(*packet.body, packet);
}

const google::protobuf::Descriptor* ReplyType(std::int32_t seq) {
  return seq % 2 == 0 ? LevelEnterRes::descriptor() : LevelEndBattleRes::descriptor();
}

void ClientLog::Replied(std::int32_t seq, std::int32_t expected, bool ok, const std::string& what) {
  // This test comes first so that a number from the network is used as an index into mSent only
  // once it equals the expected one.
  if (seq != expected) return Error("reply " + std::to_string(seq) + " came where " + std::to_string(expected) + " was due");
  if (!ok) return Error("reply " + std::to_string(seq) + ": " + what);
  const auto sent = mSent[static_cast<std::size_t>(seq)];
  mLatencies.push_back(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - sent).count());
}

void ClientLog::Error(const std::string& what) {
  // Counts every error but keeps only the first text, as later ones often follow from it.
  if (mErrors++ == 0) mFirstError = what;
}

}  // namespace Load
