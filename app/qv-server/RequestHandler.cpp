/*
 * Turns one request into finished result packets, appended to the caller's list in sending order.
 * Handle picks a method by the head's command; that method parses the body, checks it against the
 * level table and account book, and ends in Reply or Refuse, both of which go through
 * ResultPacket. Login stores the account on the handler, and LevelEndBattle later records passes
 * under it, so a won battle must come after a login on the same connection.
 */
#include "app/qv-server/RequestHandler.h"

#include "app/qv-server/ServerCommands.h"
#include "framework/net/MessageParser.h"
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
  return Networks::MessageParser::Parse(body.data(), body.size(), request);
}

// The normal reply, under the result code the request's state asks for.
void Reply(const Networks::PacketBase& head, const google::protobuf::Message& reply,
           std::vector<Networks::Bytes>& out) {
  out.push_back(ResultPacket(head, head.state, &reply));
}

// The code here comes from the server, so a state in the request doesn't replace it as it does in
// Reply.
void Refuse(const Networks::PacketBase& head, std::int32_t code, std::vector<Networks::Bytes>& out) {
  out.push_back(ResultPacket(head, code, nullptr));
}

// For a status other than Ok: whatever isn't Full is reported as a storage failure.
std::int32_t CodeOf(AccountBook::Status status) {
  return status == AccountBook::Status::Full ? QvServer::kAccountBookFull : QvServer::kStorageFailed;
}

}  // namespace

Networks::Bytes ResultPacket(const Networks::PacketBase& head, std::int32_t code,
                             const google::protobuf::Message* reply) {
  Result result;
  result.set_code(code);
  // PackFrom stores the reply's type name with its bytes, so the receiver can tell which message
  // content holds. With a null reply the field stays unset.
  if (reply != nullptr) result.mutable_content()->PackFrom(*reply);
  return Networks::PacketFactory::GetPacket(result, head);
}

void RequestHandler::Handle(const Networks::PacketBase& head, std::span<const std::uint8_t> body,
                            std::vector<Networks::Bytes>& out) {
  switch (head.command) {
    case QvServer::kLogin: return Login(head, body, out);
    case QvServer::kLevelEnter: return LevelEnter(head, body, out);
    case QvServer::kLevelEndBattle: return LevelEndBattle(head, body, out);
    // The state becomes the code as it stands, and the body isn't parsed.
    case QvServer::kResultCode: return Refuse(head, head.state, out);
    default: return Refuse(head, QvServer::kUnknownCommand, out);
  }
}

void RequestHandler::Login(const Networks::PacketBase& head, std::span<const std::uint8_t> body,
                           std::vector<Networks::Bytes>& out) {
  LoginReq request;
  // The length is checked before the book is asked, so an overlong name can't create an account.
  if (!ParseBody(body, request) || request.account_name().size() > QvServer::kMaxAccountName) {
    return Refuse(head, QvServer::kBadRequest, out);
  }
  std::int64_t id = 0;
  if (const auto status = mBook.IdOf(request.account_name(), id); status != AccountBook::Status::Ok) {
    return Refuse(head, CodeOf(status), out);
  }
  // Set once the book has given an id: a failed login leaves an earlier one on this connection in
  // force, a successful one replaces it.
  mAccount = request.account_name();
  mAccountId = id;
  LoginRes login;
  login.mutable_account_vo()->set_id(id);
  login.mutable_account_vo()->set_account_name(mAccount);
  login.mutable_player_vo()->set_id(id);
  login.mutable_player_vo()->set_name(mAccount);
  // The player's level is the number of passes plus one: a new account starts at 1, three passes
  // give 4.
  login.mutable_player_vo()->set_level(static_cast<std::int32_t>(mBook.Passed(id).size()) + 1);
  Reply(head, login, out);
  // One login gives two packets, and this second one reads the id stored above, so it must come
  // after that assignment.
  AppendLevelInfo(head, out);
}

void RequestHandler::AppendLevelInfo(const Networks::PacketBase& head, std::vector<Networks::Bytes>& out) {
  LevelInfoRes levels;
  // Without passes the first level is the one to play. Each listed pass moves next on to its
  // successor: with table 1-20 and passes 1 and 2, the reply holds 1 and 2 as passed, then 3
  // without the pass flag.
  std::optional<std::int32_t> next = mLevels.First();
  for (const std::int32_t id : mBook.Passed(mAccountId)) {
    // Passes kept from an earlier table that no longer has the level are left out.
    if (!mLevels.Contains(id)) continue;
    auto* level = levels.add_levels();
    level->set_level_id(id);
    level->set_pass(true);
    next = mLevels.After(id);
  }
  // After the last level of the table there is nothing further to play.
  if (next) levels.add_levels()->set_level_id(*next);
  Reply(head, levels, out);
}

void RequestHandler::LevelEnter(const Networks::PacketBase& head, std::span<const std::uint8_t> body,
                                std::vector<Networks::Bytes>& out) {
  LevelEnterReq request;
  if (!ParseBody(body, request)) return Refuse(head, QvServer::kBadRequest, out);
  // Entering needs no login and changes nothing in the book; the reply confirms the id.
  if (!mLevels.Contains(request.level_id())) return Refuse(head, QvServer::kUnknownLevel, out);
  LevelEnterRes reply;
  reply.set_level_id(request.level_id());
  Reply(head, reply, out);
}

void RequestHandler::LevelEndBattle(const Networks::PacketBase& head, std::span<const std::uint8_t> body,
                                    std::vector<Networks::Bytes>& out) {
  LevelEndBattleReq request;
  if (!ParseBody(body, request)) return Refuse(head, QvServer::kBadRequest, out);
  if (!mLevels.Contains(request.level_id())) return Refuse(head, QvServer::kUnknownLevel, out);
  // A lost battle skips this block: it is answered without a login and leaves the book alone. A
  // win is recorded before the reply is built, so the client hears of a pass after the book has
  // accepted it.
  if (request.succ()) {
    if (mAccountId == 0) return Refuse(head, QvServer::kNotLoggedIn, out);
    if (const auto status = mBook.RecordPass(mAccountId, request.level_id()); status != AccountBook::Status::Ok) {
      return Refuse(head, CodeOf(status), out);
    }
  }
  LevelEndBattleRes reply;
  reply.set_level_id(request.level_id());
  // The score is echoed back and not stored.
  reply.set_score(request.score());
  reply.set_pass(request.succ());
  Reply(head, reply, out);
}
