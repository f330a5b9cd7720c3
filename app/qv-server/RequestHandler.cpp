#include "app/qv-server/RequestHandler.h"

#include "app/qv-server/ServerCommands.h"
#include "framework/net/PacketFactory.h"
#include "level_end_battle_req.pb.h"
#include "level_end_battle_res.pb.h"
#include "level_enter_req.pb.h"
#include "level_enter_res.pb.h"
#include "level_info_res.pb.h"
#include "login_req.pb.h"
#include "login_res.pb.h"
#include "result.pb.h"

namespace {

template <class Request>
bool ParseBody(std::span<const std::uint8_t> body, Request& request) {
  return request.ParseFromArray(body.data(), static_cast<int>(body.size()));
}

// The normal reply, under the result code the request's state asks for.
void Reply(const Networks::PacketBase& head, const google::protobuf::Message& reply,
           std::vector<Networks::Bytes>& out) {
  out.push_back(ResultPacket(head, head.state, &reply));
}

}  // namespace

Networks::Bytes ResultPacket(const Networks::PacketBase& head, std::int32_t code,
                             const google::protobuf::Message* reply) {
  Result result;
  result.set_code(code);
  if (reply != nullptr) result.mutable_content()->PackFrom(*reply);
  const std::string body = result.SerializeAsString();
  return Networks::PacketFactory::GetPacket(
      {reinterpret_cast<const std::uint8_t*>(body.data()), body.size()}, head.format, head.state, head.sequence,
      head.command, head.module);
}

void RequestHandler::Handle(const Networks::PacketBase& head, std::span<const std::uint8_t> body,
                            std::vector<Networks::Bytes>& out) {
  switch (head.command) {
    case QvServer::kLogin: return Login(head, body, out);
    case QvServer::kLevelEnter: return LevelEnter(head, body, out);
    case QvServer::kLevelEndBattle: return LevelEndBattle(head, body, out);
    case QvServer::kResultCode: return out.push_back(ResultPacket(head, head.state, nullptr));
    default: return out.push_back(ResultPacket(head, QvServer::kUnknownCommand, nullptr));
  }
}

void RequestHandler::Login(const Networks::PacketBase& head, std::span<const std::uint8_t> body,
                           std::vector<Networks::Bytes>& out) {
  LoginReq request;
  if (!ParseBody(body, request)) return out.push_back(ResultPacket(head, QvServer::kBadRequest, nullptr));
  mAccount = request.account_name();
  const std::set<std::int32_t> passed = mBook.Passed(mAccount);
  LoginRes login;
  login.mutable_account_vo()->set_id(mBook.IdOf(mAccount));
  login.mutable_account_vo()->set_account_name(mAccount);
  login.mutable_player_vo()->set_id(mBook.IdOf(mAccount));
  login.mutable_player_vo()->set_name(mAccount);
  login.mutable_player_vo()->set_level(static_cast<std::int32_t>(passed.size()) + 1);
  Reply(head, login, out);
  // Every passed level, then the next one to play.
  LevelInfoRes levels;
  for (const std::int32_t id : passed) {
    auto* level = levels.add_levels();
    level->set_level_id(id);
    level->set_pass(true);
  }
  levels.add_levels()->set_level_id(passed.empty() ? 1 : *passed.rbegin() + 1);
  Reply(head, levels, out);
}

void RequestHandler::LevelEnter(const Networks::PacketBase& head, std::span<const std::uint8_t> body,
                                std::vector<Networks::Bytes>& out) {
  LevelEnterReq request;
  if (!ParseBody(body, request)) return out.push_back(ResultPacket(head, QvServer::kBadRequest, nullptr));
  LevelEnterRes reply;
  reply.set_level_id(request.level_id());
  Reply(head, reply, out);
}

void RequestHandler::LevelEndBattle(const Networks::PacketBase& head, std::span<const std::uint8_t> body,
                                    std::vector<Networks::Bytes>& out) {
  LevelEndBattleReq request;
  if (!ParseBody(body, request)) return out.push_back(ResultPacket(head, QvServer::kBadRequest, nullptr));
  if (request.succ()) mBook.RecordPass(mAccount, request.level_id());
  LevelEndBattleRes reply;
  reply.set_level_id(request.level_id());
  reply.set_score(request.score());
  reply.set_pass(request.succ());
  Reply(head, reply, out);
}
