// Our bodies against protoc's own encoder and decoder of the same .proto files.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "level_info_res.pb.h"
#include "login_req.pb.h"
#include "login_res.pb.h"
#include "result.pb.h"
#include "tests/support/TestRuntime.h"

namespace {

// The path set at build time wins if it exists, then the two system folders in order. An empty
// string means that no protoc was found.
std::string Protoc() {
#ifdef BASTION_PROTOC
  if (std::filesystem::exists(BASTION_PROTOC)) return BASTION_PROTOC;
#endif
  for (const char* dir : {"/usr/bin", "/usr/local/bin"}) {
    const auto path = std::filesystem::path(dir) / "protoc";
    if (std::filesystem::exists(path)) return path.string();
  }
  return {};
}

class ProtocInteropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    protoc = Protoc();
    // A skip in SetUp also keeps the test body from running, so Run is not reached with an empty
    // protoc path.
    if (protoc.empty()) GTEST_SKIP() << "protoc not found: install protobuf-compiler to run this test";
  }

  // Runs protoc --encode or --decode of type over input; false when it fails.
  bool Run(const std::string& mode, const std::string& type, const std::string& input, std::string& output) {
    const auto in = folder.path() / "in";
    const auto out = folder.path() / "out";
    // The temporary stream closes at the end of this statement, which flushes the input to disk
    // before the shell command opens it.
    std::ofstream(in, std::ios::binary) << input;
    // The shell runs this line, and the single quotes keep paths with spaces whole; a path that
    // itself contains a single quote would break it. The second -I folder supplies
    // google/protobuf/any.proto, which the Any field of Result needs.
    const std::string command = "'" + protoc + "' --" + mode + "=" + type + " -I '" BASTION_PROTO_DIR "' -I '" +
                                BASTION_PROTOBUF_INCLUDE_DIR + "' '" BASTION_PROTO_DIR "/" + File(type) + "' < '" +
                                in.string() + "' > '" + out.string() + "'";
    const int status = std::system(command.c_str());
    std::ifstream read(out, std::ios::binary);
    std::stringstream text;
    text << read.rdbuf();
    output = text.str();
    // Zero means that the shell and protoc both succeeded. The output has been filled in either
    // way, so a caller can print it after a failure.
    return status == 0;
  }

  // Any name not listed maps to level_info_res.proto. A test using a further message type needs
  // its own branch, or protoc looks for the type in the wrong file.
  static std::string File(const std::string& type) {
    if (type == "Result") return "result.proto";
    if (type == "LoginReq") return "login_req.proto";
    if (type == "LoginRes") return "login_res.proto";
    return "level_info_res.proto";
  }

  std::string protoc;
  TempFolder folder;
};

TEST_F(ProtocInteropTest, ProtocDecodesOurBodies) {
  LoginReq request;
  request.set_account_name("ana");
  request.set_os_type(LoginReq::SYSTEM_ANDROID);
  // The value needs more than 32 bits, so a truncated int64 would show in the decoded text.
  request.set_timestamp(1700000000123);
  std::string text;
  ASSERT_TRUE(Run("decode", "LoginReq", request.SerializeAsString(), text));
  EXPECT_NE(text.find("account_name: \"ana\""), std::string::npos) << text;
  EXPECT_NE(text.find("os_type: SYSTEM_ANDROID"), std::string::npos) << text;
  EXPECT_NE(text.find("timestamp: 1700000000123"), std::string::npos) << text;

  LevelInfoRes info;
  info.add_levels()->set_level_id(1);
  Result result;
  result.set_code(3);
  result.mutable_content()->PackFrom(info);
  ASSERT_TRUE(Run("decode", "Result", result.SerializeAsString(), text));
  EXPECT_NE(text.find("code: 3"), std::string::npos) << text;
  // The Any is printed as its raw type_url and value. The name after the slash has no package part
  // because the messages are declared without one.
  EXPECT_NE(text.find("type_url: \"type.googleapis.com/LevelInfoRes\""), std::string::npos) << text;

  // The login reply imports its parts by bare file name.
  LoginRes login;
  login.mutable_account_vo()->set_state(AccountVo::BLOCK);
  login.mutable_player_vo()->set_name("ana");
  ASSERT_TRUE(Run("decode", "LoginRes", login.SerializeAsString(), text));
  EXPECT_NE(text.find("state: BLOCK"), std::string::npos) << text;
  EXPECT_NE(text.find("name: \"ana\""), std::string::npos) << text;
}

TEST_F(ProtocInteropTest, WeParseProtocsBodies) {
  std::string wire;
  // Here the input is protobuf text format and the output is wire bytes. The second level leaves
  // out pass.
  ASSERT_TRUE(Run("encode", "LevelInfoRes", "levels { level_id: 2 pass: true } levels { level_id: 3 }", wire));
  LevelInfoRes info;
  ASSERT_TRUE(info.ParseFromString(wire));
  ASSERT_EQ(info.levels_size(), 2);
  EXPECT_EQ(info.levels(0).level_id(), 2);
  EXPECT_TRUE(info.levels(0).pass());
  EXPECT_EQ(info.levels(1).level_id(), 3);

  ASSERT_TRUE(Run("encode", "LoginReq", "account_name: \"bo\" os_type: SYSTEM_ANDROID login_channel: \"x\"", wire));
  LoginReq request;
  ASSERT_TRUE(request.ParseFromString(wire));
  EXPECT_EQ(request.account_name(), "bo");
  EXPECT_EQ(request.os_type(), LoginReq::SYSTEM_ANDROID);
  EXPECT_EQ(request.login_channel(), "x");
}

}  // namespace
