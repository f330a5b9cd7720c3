// qv-server against misbehaving and ordinary loopback clients: time-outs,
// the connection cap, a low descriptor limit, a memory bound under floods,
// the level table and the account database.

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "app/qv-server/ServerCommands.h"
#include "level_end_battle_req.pb.h"
#include "level_enter_req.pb.h"
#include "level_enter_res.pb.h"
#include "level_info_res.pb.h"
#include "login_req.pb.h"
#include "login_res.pb.h"
#include "tests/framework/net/NetTestSupport.h"
#include "tests/framework/net/QvServerProcess.h"
#include "tests/framework/net/RawClient.h"
#include "tests/support/TestRuntime.h"

using NetTest::QvServerProcess;
using NetTest::RawClient;
using NetTest::Reply;

namespace {

// The same number, 2147483647, is spelled out in the --levels options below.
constexpr std::int32_t kMaxLevel = std::numeric_limits<std::int32_t>::max();

Networks::Bytes Enter(std::int32_t level, std::int32_t seq = 0) {
  LevelEnterReq request;
  request.set_level_id(level);
  return NetTest::Frame(request, QvServer::kLevelEnter, seq);
}

// Reports a won battle. The server accepts it only on a connection that has logged in, unlike
// Enter.
Networks::Bytes Pass(std::int32_t level) {
  LevelEndBattleReq request;
  request.set_level_id(level);
  request.set_score(10);
  request.set_succ(true);
  return NetTest::Frame(request, QvServer::kLevelEndBattle);
}

Networks::Bytes Login(const std::string& account) {
  LoginReq request;
  request.set_account_name(account);
  return NetTest::Frame(request, QvServer::kLogin);
}

// The code of the reply to request, or -1 when none came.
std::int32_t CodeOf(RawClient& client, const Networks::Bytes& request) {
  const auto reply = client.Ask(request);
  return reply ? reply->result.code() : -1;
}

// Logs in and returns the LevelInfoRes entries as (id, pass) pairs.
std::vector<std::pair<std::int32_t, bool>> LevelsAfterLogin(RawClient& client, const std::string& account,
                                                            std::int64_t* id = nullptr) {
  // A successful login is answered with two packets, the login reply and then the level list. Both
  // must be read here, or the next Ask on this client would take the level list for its own reply.
  const auto login = client.Ask(Login(account));
  const auto info = client.Read();
  // The id -1 matches no expected list, so a missing reply fails the caller's comparison.
  if (!login || !info) return {{-1, false}};
  LoginRes loginRes;
  LevelInfoRes levels;
  EXPECT_TRUE(login->result.content().UnpackTo(&loginRes));
  EXPECT_TRUE(info->result.content().UnpackTo(&levels));
  if (id != nullptr) *id = loginRes.account_vo().id();
  std::vector<std::pair<std::int32_t, bool>> entries;
  for (const auto& level : levels.levels()) entries.emplace_back(level.level_id(), level.pass());
  return entries;
}

std::size_t ResidentBytes(pid_t pid) { return NetTest::ResidentBytes(std::to_string(pid)); }

TEST(QvServerTest, SilentAndPartialPacketConnectionsAreClosedAfterTheIdleTimeout) {
  QvServerProcess server("127.0.0.1", {"--idle-timeout", "0.5"});
  RawClient silent(server.port());
  RawClient partial(server.port());
  RawClient busy(server.port());
  const Networks::Bytes request = Enter(1);
  // All but the last byte is sent, so data has arrived but no request is complete. The idle timer
  // counts completed requests, not bytes.
  ASSERT_TRUE(partial.Write({request.data(), request.size() - 1}));
  // A client completing requests more often than the time-out stays.
  for (int i = 0; i < 8; ++i) {
    ASSERT_EQ(CodeOf(busy, Enter(1)), 0) << i;
    // Eight rounds of 100 ms last longer than the 0.5 s time-out, so the busy client outlives it
    // while each gap stays well below it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(silent.ClosedByServer());
  EXPECT_TRUE(partial.ClosedByServer());
  EXPECT_EQ(CodeOf(busy, Enter(2)), 0);
  EXPECT_NE(server.StandardError().find("completed no request for 0.5 s"), std::string::npos) << server.StandardError();
}

TEST(QvServerTest, AtTheConnectionCapNewClientsAreRefusedAndOthersStillServed) {
  QvServerProcess server("127.0.0.1", {"--max-connections", "2"});
  auto first = std::make_unique<RawClient>(server.port());
  RawClient second(server.port());
  // Waiting for a reply on both connections makes sure that the server has accepted them.
  // Otherwise the third client might be counted before one of these two.
  ASSERT_EQ(CodeOf(*first, Enter(1)), 0);
  ASSERT_EQ(CodeOf(second, Enter(1)), 0);
  RawClient refused(server.port());
  // Connecting can succeed before the server accepts, so a refusal appears as a close rather than
  // as a failed connect.
  EXPECT_TRUE(refused.ClosedByServer());
  EXPECT_NE(server.StandardError().find("refused a connection: 2 connections are open"), std::string::npos)
      << server.StandardError();
  EXPECT_EQ(CodeOf(*first, Enter(2)), 0);
  EXPECT_EQ(CodeOf(second, Enter(3)), 0);
  // A closed connection frees its place.
  first.reset();
  // The server notices the closed connection in its own time, so early tries may still be refused.
  // Each try closes its client on return and so does not hold a place itself.
  EXPECT_TRUE(NetTest::WaitUntil([&] {
    RawClient next(server.port());
    return CodeOf(next, Enter(4)) == 0;
  }));
}

TEST(QvServerTest, RunningOutOfDescriptorsRefusesConnectionsAndTheServerGoesOn) {
  if (NetTest::kChecksNeedDescriptors) GTEST_SKIP() << "the sanitizers' own checks need free descriptors";
  QvServerProcess server;
  const rlimit low{32, 32};
  // Lowers the limit of the running server, not of the test. Descriptors it already has stay open;
  // just new ones are refused once 32 is reached.
  ASSERT_EQ(prlimit(server.pid(), RLIMIT_NOFILE, &low, nullptr), 0);
  RawClient early(server.port());
  ASSERT_EQ(CodeOf(early, Enter(1)), 0);
  std::vector<std::unique_ptr<RawClient>> crowd;
  for (int i = 0; i < 60; ++i) crowd.push_back(std::make_unique<RawClient>(server.port()));
  int refused = 0;
  for (auto& client : crowd) {
    if (client->ClosedByServer(std::chrono::milliseconds(200))) ++refused;
  }
  // The exact number depends on how many descriptors the server uses for itself, so the test asks
  // just for some refusals among 60 clients.
  EXPECT_GT(refused, 0);
  EXPECT_TRUE(server.Running());
  EXPECT_NE(server.StandardError().find("out of file descriptors: refused a connection"), std::string::npos)
      << server.StandardError();
  EXPECT_EQ(CodeOf(early, Enter(2)), 0);
  crowd.clear();
  EXPECT_TRUE(NetTest::WaitUntil([&] {
    RawClient next(server.port());
    return CodeOf(next, Enter(3)) == 0;
  }));
}

TEST(QvServerTest, ClientsFloodingOneMebibytePacketsStayWithinTheMemoryBound) {
  constexpr int kClients = 16;
  constexpr std::size_t kMaxPacket = 1 << 20;
  QvServerProcess server;
  const std::size_t before = ResidentBytes(server.pid());
  // Bodies that are no valid request: each is answered with a small refusal.
  const Networks::Bytes big = NetTest::Frame(std::string(kMaxPacket - 18, '\0'), QvServer::kLevelEnter);
  std::vector<std::unique_ptr<RawClient>> clients;
  for (int i = 0; i < kClients; ++i) {
    auto client = std::make_unique<RawClient>(server.port());
    for (int k = 0; k < 3; ++k) ASSERT_EQ(CodeOf(*client, big), QvServer::kBadRequest);
    // And one more held open, all but its last byte.
    ASSERT_TRUE(client->Write({big.data(), big.size() - 1}));
    // Keeping the clients alive holds their connections and partial packets open until the memory
    // has been measured.
    clients.push_back(std::move(client));
  }
  RawClient other(server.port());
  ASSERT_EQ(CodeOf(other, Enter(1)), 0);  // every partial packet has been read by now
  // Each connection holds one packet's input; 12 MiB covers the allocator's slack
  // (freed packets it keeps for reuse).
  const std::size_t bound = kClients * (kMaxPacket + 64 * 1024) + (12u << 20);
  const std::size_t grown = NetTest::GrowthSince(before, std::to_string(server.pid()));
  // Sanitizers add memory of their own, so the bound means nothing in such a build.
  if (!NetTest::kSanitized) {
    EXPECT_LE(grown, bound) << "the server grew by " << grown << " bytes";
  }
  // Anything above the largest packet ends the connection at its head.
  RawClient oversized(server.port());
  const Networks::Bytes tooBig = NetTest::Frame(std::string(kMaxPacket, '\0'));
  // The declared size is 1048576 + 18 = 1048594, and 64 bytes are enough to carry it. The server
  // must close on the head alone, without waiting for the body.
  ASSERT_TRUE(oversized.Write({tooBig.data(), 64}));
  EXPECT_TRUE(oversized.ClosedByServer());
  EXPECT_NE(server.StandardError().find("bad packet total size 1048594"), std::string::npos) << server.StandardError();
}

TEST(QvServerTest, LevelIdsOutsideTheTableGetANonZeroCode) {
  // The option mixes ranges and single ids: levels 1, 2, 3 and 2147483647 exist, with a gap
  // between.
  QvServerProcess server("127.0.0.1", {"--levels", "1-3,2147483647"});
  RawClient client(server.port());
  struct Case {
    const char* name;
    Networks::Bytes request;
    std::int32_t code;
  };
  const Case cases[] = {
      {"known level", Enter(2), 0},
      {"largest id in the table", Enter(kMaxLevel), 0},
      {"zero", Enter(0), QvServer::kUnknownLevel},
      {"past the table", Enter(4), QvServer::kUnknownLevel},
      {"negative", Enter(-1), QvServer::kUnknownLevel},
      {"pass of an unknown level", Pass(99), QvServer::kUnknownLevel},
      {"pass before a login", Pass(1), QvServer::kNotLoggedIn},
  };
  // All requests share one connection that never logs in, so a refusal must leave it usable.
  // Pass(99) gives kUnknownLevel rather than kNotLoggedIn, which means that the level is checked
  // before the login.
  for (const Case& c : cases) EXPECT_EQ(CodeOf(client, c.request), c.code) << c.name;
}

TEST(QvServerTest, PassingTheLargestLevelIdEndsTheTableWithoutANextLevel) {
  QvServerProcess server("127.0.0.1", {"--levels", "1,2147483647"});
  RawClient client(server.port());
  // A new account starts with the first level of the table, open but not passed.
  EXPECT_EQ(LevelsAfterLogin(client, "ana"), (std::vector<std::pair<std::int32_t, bool>>{{1, false}}));
  ASSERT_EQ(CodeOf(client, Pass(1)), 0);
  // The next level is the next id in the table, not id + 1: passing 1 opens 2147483647.
  EXPECT_EQ(LevelsAfterLogin(client, "ana"), (std::vector<std::pair<std::int32_t, bool>>{{1, true}, {kMaxLevel, false}}));
  ASSERT_EQ(CodeOf(client, Pass(kMaxLevel)), 0);
  // After the last id no entry is added. Computing the id after it would overflow a 32-bit
  // integer.
  EXPECT_EQ(LevelsAfterLogin(client, "ana"), (std::vector<std::pair<std::int32_t, bool>>{{1, true}, {kMaxLevel, true}}));
}

TEST(QvServerTest, ARestartWithTheDatabaseKeepsAccountsAndPasses) {
  TempFolder dir;
  const std::string db = (dir.path() / "accounts.db").string();
  // Level 3 is passed without level 2, so 2 is not listed and the open level is 4, the one after
  // the highest pass.
  const std::vector<std::pair<std::int32_t, bool>> expected{{1, true}, {3, true}, {4, false}};
  std::int64_t anaId = 0;
  {
    QvServerProcess server("127.0.0.1", {"--db", db});
    RawClient client(server.port());
    LevelsAfterLogin(client, "bob");
    LevelsAfterLogin(client, "ana", &anaId);
    // Level 3 is passed twice; the repeat is accepted and must not add a second entry.
    for (const std::int32_t level : {1, 3, 3}) ASSERT_EQ(CodeOf(client, Pass(level)), 0);
    EXPECT_EQ(LevelsAfterLogin(client, "ana"), expected);
  }
  // The first server has been stopped at the end of the block above, so the two processes do not
  // have the database open together. The cap of 2 is already used up by the stored accounts bob
  // and ana.
  QvServerProcess server("127.0.0.1", {"--db", db, "--max-accounts", "2"});
  RawClient client(server.port());
  std::int64_t id = 0;
  EXPECT_EQ(LevelsAfterLogin(client, "ana", &id), expected);
  EXPECT_EQ(id, anaId);
  // The book is full: a new name is refused, known ones still log in.
  EXPECT_EQ(CodeOf(client, Login("carl")), QvServer::kAccountBookFull);
  // Passes belong to an account: ana's do not show up for bob.
  EXPECT_EQ(LevelsAfterLogin(client, "bob"), (std::vector<std::pair<std::int32_t, bool>>{{1, false}}));
}

TEST(QvServerTest, AccountNamesThatAreSqlAreStoredAsText) {
  TempFolder dir;
  const std::string db = (dir.path() / "accounts.db").string();
  // Pasted into a statement, this name would close the string literal and drop the table of
  // passes. Bound as a value it is plain text.
  const std::string name = "x'); DROP TABLE passes; --";
  {
    QvServerProcess server("127.0.0.1", {"--db", db});
    RawClient client(server.port());
    LevelsAfterLogin(client, name);
    ASSERT_EQ(CodeOf(client, Pass(1)), 0);
  }
  QvServerProcess server("127.0.0.1", {"--db", db});
  RawClient client(server.port());
  // The pass of level 1 is still there after the restart, so the name was found again unchanged
  // and the DROP did not run.
  EXPECT_EQ(LevelsAfterLogin(client, name), (std::vector<std::pair<std::int32_t, bool>>{{1, true}, {2, false}}));
}

}  // namespace
