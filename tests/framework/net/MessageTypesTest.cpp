/*
 * Checks how a packed reply finds its message class: by the name in its type URL, looked up among
 * the registered protocol messages. Resolve gives a descriptor, New creates an empty message from
 * it, and unpacking then fills that message. The tests also hold Resolve and Unpack to the same
 * reading of a URL, so that a type which resolves can be read too.
 */
#include "framework/net/MessageTypes.h"
#include "framework/net/MessageParser.h"

#include <gtest/gtest.h>

#include <string>

#include "level_info_res.pb.h"
#include "login_res.pb.h"

using Networks::MessageTypes;

namespace {

TEST(MessageTypesTest, EveryProtocolMessageIsRegisteredUnderItsBareName) {
  const char* names[] = {"Result",        "LoginReq",          "LoginRes",          "AccountVo",
                         "PlayerVo",      "LevelEnterReq",     "LevelEnterRes",     "LevelEndBattleReq",
                         "LevelEndBattleRes", "LevelInfoRes", "LevelInfoRes.LevelInfoVo"};
  for (const char* name : names) {
    const auto* type = MessageTypes::Find(name);
    ASSERT_NE(type, nullptr) << name;
    // The full name equals the bare one because the messages have no package; a nested type keeps
    // its outer name, as in LevelInfoRes.LevelInfoVo.
    EXPECT_EQ(type->full_name(), name);
    EXPECT_NE(MessageTypes::New(type), nullptr) << name;
  }
}

TEST(MessageTypesTest, ResolvesTheTextAfterTheLastSlashOfTheTypeUrl) {
  struct Case {
    std::string url;
    const google::protobuf::Descriptor* type;
  };
  // "example.org/a/b/LoginRes" looks up "LoginRes", and a URL without a slash is taken whole. An
  // unknown name, or nothing after the slash, gives null rather than an error.
  const Case cases[] = {
      {"type.googleapis.com/LevelInfoRes", LevelInfoRes::descriptor()},
      {"example.org/a/b/LoginRes", LoginRes::descriptor()},
      {"LoginRes", LoginRes::descriptor()},
      {"type.googleapis.com/NoSuchMessage", nullptr},
      {"type.googleapis.com/", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    google::protobuf::Any any;
    any.set_type_url(c.url);
    EXPECT_EQ(MessageTypes::Resolve(any), c.type) << c.url;
  }
  // The null of a failed Resolve can be passed straight on to New.
  EXPECT_EQ(MessageTypes::New(nullptr), nullptr);
}

TEST(MessageTypesTest, PackedReplyResolvesAndUnpacksIntoItsType) {
  LevelInfoRes info;
  info.add_levels()->set_level_id(4);
  google::protobuf::Any any;
  any.PackFrom(info);
  const auto* type = MessageTypes::Resolve(any);
  // Comparing pointers is enough, since a generated message class has a single descriptor object.
  ASSERT_EQ(type, LevelInfoRes::descriptor());
  auto message = MessageTypes::New(type);
  ASSERT_TRUE(any.UnpackTo(message.get()));
  // The message is known here by its base class alone, so the contents are compared in serialized
  // form.
  EXPECT_EQ(message->SerializeAsString(), info.SerializeAsString());
}

TEST(MessageTypesTest, EveryUrlThatResolvesAlsoUnpacks) {
  LevelInfoRes info;
  info.add_levels()->set_level_id(9);
  for (const std::string url : {"type.googleapis.com/LevelInfoRes", "a/b/LevelInfoRes", "LevelInfoRes"}) {
    google::protobuf::Any any;
    any.set_type_url(url);
    // URL and value are set by hand because PackFrom would write its own URL prefix.
    any.set_value(info.SerializeAsString());
    ASSERT_EQ(MessageTypes::Resolve(any), LevelInfoRes::descriptor()) << url;
    LevelInfoRes out;
    ASSERT_TRUE(Networks::MessageParser::Unpack(any, out)) << url;
    EXPECT_EQ(out.levels(0).level_id(), 9) << url;
    LoginRes other;
    // A message of another type must be refused, even though the bytes themselves are well formed.
    EXPECT_FALSE(Networks::MessageParser::Unpack(any, other)) << url;
  }
}

}  // namespace
