// The message set: names, numbers and types as the protocol fixes them, and
// the encoding behaviour the client relies on.

#include <gtest/gtest.h>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/dynamic_message.h>
#include <google/protobuf/util/message_differencer.h>

#include <memory>
#include <string>

#include "account_vo.pb.h"
#include "framework/net/MessageParser.h"
#include "framework/net/MessageTypes.h"
#include "level_end_battle_req.pb.h"
#include "level_enter_res.pb.h"
#include "level_info_res.pb.h"
#include "login_req.pb.h"
#include "login_res.pb.h"
#include "player_vo.pb.h"
#include "result.pb.h"

using google::protobuf::FieldDescriptor;
using google::protobuf::util::MessageDifferencer;

namespace {

// One row per declared field. A nested message is written with its outer name and a dot, as in
// LevelInfoRes.LevelInfoVo, which is also the key that MessageTypes::Find is given.
struct ExpectedField {
  const char* message;
  const char* field;
  int number;
  const char* type;  // scalar type name, or the full name of a message or enum
  bool repeated = false;
};

// Field numbers are what identifies a field on the wire, so changing one breaks peers even when
// the name stays. A field added to a .proto file needs a row here, or the count at the end of the
// test below fails.
const ExpectedField kFields[] = {
    {"Result", "code", 1, "int32"},
    {"Result", "content", 2, "google.protobuf.Any"},
    {"LoginReq", "account_name", 1, "string"},
    {"LoginReq", "device_model", 2, "string"},
    {"LoginReq", "os_type", 3, "LoginReq.OsType"},
    {"LoginReq", "os_name", 4, "string"},
    {"LoginReq", "os_ver", 5, "string"},
    {"LoginReq", "mac_addr", 6, "string"},
    {"LoginReq", "token", 7, "string"},
    {"LoginReq", "sp", 8, "string"},
    {"LoginReq", "client_ver", 9, "string"},
    {"LoginReq", "network", 10, "string"},
    {"LoginReq", "sdk_ver", 11, "string"},
    {"LoginReq", "timestamp", 12, "int64"},
    {"LoginReq", "reg_channel", 13, "string"},
    {"LoginReq", "login_channel", 14, "string"},
    {"LoginRes", "account_vo", 1, "AccountVo"},
    {"LoginRes", "player_vo", 2, "PlayerVo"},
    {"AccountVo", "id", 1, "int64"},
    {"AccountVo", "account_name", 2, "string"},
    {"AccountVo", "state", 3, "AccountVo.AccountState"},
    {"PlayerVo", "id", 1, "int64"},
    {"PlayerVo", "name", 2, "string"},
    {"PlayerVo", "level", 3, "int32"},
    {"PlayerVo", "exp", 4, "int64"},
    {"LevelEnterReq", "level_id", 1, "int32"},
    {"LevelEnterRes", "level_id", 1, "int32"},
    {"LevelEndBattleReq", "level_id", 1, "int32"},
    {"LevelEndBattleReq", "score", 2, "int32"},
    {"LevelEndBattleReq", "succ", 3, "bool"},
    {"LevelEndBattleRes", "level_id", 1, "int32"},
    {"LevelEndBattleRes", "score", 2, "int32"},
    {"LevelEndBattleRes", "pass", 3, "bool"},
    {"LevelInfoRes", "levels", 1, "LevelInfoRes.LevelInfoVo", true},
    {"LevelInfoRes.LevelInfoVo", "level_id", 1, "int32"},
    {"LevelInfoRes.LevelInfoVo", "pass", 2, "bool"},
};

// Message and enum fields are tested first because type_name() would give just "message" or "enum"
// for them. The accessors return null for other kinds, so a scalar falls through to a name such as
// "int32".
std::string TypeOf(const FieldDescriptor& field) {
  if (field.message_type() != nullptr) return field.message_type()->full_name();
  if (field.enum_type() != nullptr) return field.enum_type()->full_name();
  return field.type_name();
}

TEST(ProtoMessagesTest, FieldsHaveTheirNamesNumbersAndTypes) {
  for (const auto& expected : kFields) {
    const auto* message = Networks::MessageTypes::Find(expected.message);
    ASSERT_NE(message, nullptr) << expected.message;
    const FieldDescriptor* field = message->FindFieldByName(expected.field);
    ASSERT_NE(field, nullptr) << expected.message << "." << expected.field;
    EXPECT_EQ(field->number(), expected.number) << expected.field;
    EXPECT_EQ(TypeOf(*field), expected.type) << expected.field;
    EXPECT_EQ(field->is_repeated(), expected.repeated) << expected.field;
  }
  // No message declares fields beyond these.
  int declared = 0;
  for (const char* name : {"Result", "LoginReq", "LoginRes", "AccountVo", "PlayerVo", "LevelEnterReq", "LevelEnterRes",
                           "LevelEndBattleReq", "LevelEndBattleRes", "LevelInfoRes", "LevelInfoRes.LevelInfoVo"}) {
    // The result is used without a null check because these names all occur in kFields, and the
    // loop above has already left the test if one of them was not found.
    declared += Networks::MessageTypes::Find(name)->field_count();
  }
  // The loop proves that each row exists; equal totals then leave no room for an extra field. This
  // holds while kFields has no duplicate rows and the list of names covers each message in it. At
  // present both sides are 36.
  EXPECT_EQ(declared, static_cast<int>(std::size(kFields)));
}

TEST(ProtoMessagesTest, EnumsHaveTheirValues) {
  EXPECT_EQ(LoginReq::SYSTEM_IOS, 0);
  EXPECT_EQ(LoginReq::SYSTEM_ANDROID, 1);
  EXPECT_EQ(AccountVo::NORMAL, 0);
  EXPECT_EQ(AccountVo::BLOCK, 1);
  EXPECT_EQ(AccountVo::ZERO, 2);
  EXPECT_EQ(AccountVo::CLEAN, 3);
  EXPECT_EQ(LoginReq::kAccountNameFieldNumber, 1);
}

TEST(ProtoMessagesTest, DefaultLoginReqSerialisesToNothing) {
  LoginReq request;
  // SYSTEM_IOS is 0, so setting it explicitly is the same as leaving it unset: fields of this kind
  // are not written when they hold their default. A receiver can't tell the two apart.
  request.set_os_type(LoginReq::SYSTEM_IOS);
  request.set_timestamp(0);
  EXPECT_EQ(request.ByteSizeLong(), 0u);
  EXPECT_TRUE(request.SerializeAsString().empty());
}

TEST(ProtoMessagesTest, ResultPackingAReplyRoundTrips) {
  LevelEnterRes reply;
  reply.set_level_id(5);
  Result result;
  result.set_code(0);
  // PackFrom stores the type name along with the serialised bytes. UnpackTo compares that name and
  // returns false for a different type, hence the assertion on it below.
  result.mutable_content()->PackFrom(reply);
  Result parsed;
  ASSERT_TRUE(parsed.ParseFromString(result.SerializeAsString()));
  EXPECT_TRUE(MessageDifferencer::Equals(parsed, result));
  LevelEnterRes unpacked;
  ASSERT_TRUE(parsed.content().UnpackTo(&unpacked));
  EXPECT_EQ(unpacked.level_id(), 5);
}

TEST(ProtoMessagesTest, UndeclaredFieldsAreDroppedOnReserialisation) {
  PlayerVo player;
  player.set_id(12);
  player.set_name("ana");
  // Field 9 (varint 77) is not declared by PlayerVo.
  const std::string wire = player.SerializeAsString() + std::string("\x48\x4D", 2);
  PlayerVo parsed;
  ASSERT_TRUE(Networks::MessageParser::Parse(reinterpret_cast<const std::uint8_t*>(wire.data()), wire.size(), parsed));
  EXPECT_EQ(parsed.name(), "ana");
  EXPECT_EQ(parsed.SerializeAsString(), player.SerializeAsString());
  // Also inside a packed reply, and within nested messages.
  LoginRes login;
  // Protobuf's own ParseFromString keeps unknown fields, so login still carries field 9 inside
  // player_vo when it is packed. The dropping is therefore left to MessageParser::Unpack, which
  // has to descend into the nested message.
  ASSERT_TRUE(login.mutable_player_vo()->ParseFromString(wire));
  google::protobuf::Any any;
  any.PackFrom(login);
  LoginRes unpacked;
  ASSERT_TRUE(Networks::MessageParser::Unpack(any, unpacked));
  EXPECT_EQ(unpacked.player_vo().SerializeAsString(), player.SerializeAsString());
  // A dynamic message of the same type (its C++ type is shared by every
  // dynamic type) is handled as well, before and after the generated one.
  google::protobuf::DynamicMessageFactory factory;
  // Both types go through the same C++ class in turn, so anything remembered per C++ type for
  // LoginRes would be wrong for PlayerVo. The descriptor is what tells them apart.
  for (const google::protobuf::Descriptor* type : {LoginRes::descriptor(), PlayerVo::descriptor()}) {
    // New() hands ownership to the caller, while the prototype stays with the factory. The factory
    // has to outlive each dynamic message, which its place outside the loop ensures.
    std::unique_ptr<google::protobuf::Message> dynamic(factory.GetPrototype(type)->New());
    const std::string bytes = type == PlayerVo::descriptor() ? wire : login.SerializeAsString();
    ASSERT_TRUE(Networks::MessageParser::Parse(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                                               *dynamic));
    // For LoginRes the input still holds the undeclared field, so the expected bytes come from
    // unpacked, which was shown above to be stripped.
    EXPECT_EQ(dynamic->SerializeAsString(),
              type == PlayerVo::descriptor() ? player.SerializeAsString() : unpacked.SerializeAsString());
  }
}

TEST(ProtoMessagesTest, AReusedMessageDropsUndeclaredFieldsOfEachParse) {
  PlayerVo player;
  player.set_id(12);
  const std::string clean = player.SerializeAsString();
  const std::string wire = clean + std::string("\x48\x4D", 2);
  PlayerVo parsed;
  // One object takes all five inputs, so leftovers from an earlier parse would show. The order
  // covers dirty after clean, dirty after dirty and clean after dirty.
  for (const std::string* bytes : {&clean, &wire, &wire, &clean, &wire}) {
    ASSERT_TRUE(Networks::MessageParser::Parse(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size(),
                                               parsed));
    EXPECT_EQ(parsed.SerializeAsString(), clean);
  }
}

TEST(ProtoMessagesTest, RepeatedLevelsKeepTheirOrder) {
  LevelInfoRes info;
  // The ids are deliberately out of order, so sorting by id on either side would be noticed. Only
  // id 2 is not passed, and it comes last.
  for (const int id : {3, 1, 2}) {
    auto* level = info.add_levels();
    level->set_level_id(id);
    level->set_pass(id != 2);
  }
  LevelInfoRes parsed;
  ASSERT_TRUE(parsed.ParseFromString(info.SerializeAsString()));
  ASSERT_EQ(parsed.levels_size(), 3);
  EXPECT_EQ(parsed.levels(0).level_id(), 3);
  EXPECT_EQ(parsed.levels(1).level_id(), 1);
  EXPECT_EQ(parsed.levels(2).level_id(), 2);
  EXPECT_FALSE(parsed.levels(2).pass());
}

}  // namespace
