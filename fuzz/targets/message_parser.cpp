// Message bodies from the network: every message type the game reads, and the
// Any a Result carries.
#include "framework/net/MessageParser.h"
#include "fuzz/FuzzTarget.h"
#include "level_end_battle_res.pb.h"
#include "level_enter_res.pb.h"
#include "level_info_res.pb.h"
#include "login_res.pb.h"
#include "result.pb.h"

FUZZ_TARGET(message_parser) {
  Result result;
  // Both message shapes are tried on the same bytes: first as a Result whose content is unpacked
  // as each of four types, whatever type it claims, then directly as a LoginRes.
  if (Networks::MessageParser::Parse(data, size, result)) {
    LoginRes login;
    LevelInfoRes levels;
    LevelEnterRes enter;
    LevelEndBattleRes end;
    (void)Networks::MessageParser::Unpack(result.content(), login);
    (void)Networks::MessageParser::Unpack(result.content(), levels);
    (void)Networks::MessageParser::Unpack(result.content(), enter);
    (void)Networks::MessageParser::Unpack(result.content(), end);
    Result again;
    const std::string bytes = result.SerializeAsString();
    // Only asks that the rewritten bytes parse; they may differ from the input, since protobuf
    // allows several encodings of one message.
    FUZZ_CHECK(Networks::MessageParser::Parse(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), again));
  }
  LoginRes login;
  (void)Networks::MessageParser::Parse(data, size, login);
  return 0;
}
