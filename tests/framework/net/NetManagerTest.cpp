// The network manager against qv-server over the loopback interface.

#include "framework/net/NetManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "app/qv-server/ServerCommands.h"
#include "framework/net/SOCKET_ERROR.h"
#include "level_end_battle_req.pb.h"
#include "level_end_battle_res.pb.h"
#include "level_enter_req.pb.h"
#include "level_enter_res.pb.h"
#include "level_info_res.pb.h"
#include "login_req.pb.h"
#include "login_res.pb.h"
#include "platform/console/Console.h"
#include "tests/framework/net/LoopbackPeer.h"
#include "tests/framework/net/NetTestSupport.h"
#include "tests/framework/net/QvServerProcess.h"

using Networks::NetManager;
using Networks::Packet;
using Networks::ReceivePacket;
using NetTest::Event;
using NetTest::WaitUntil;

namespace {

// Format 1 and module 2 are fixed marks that the login test reads back from the reply. Command,
// sequence and state are left to the caller.
Packet Request(std::shared_ptr<const google::protobuf::Message> body, std::int32_t cmd, std::int32_t seq = 0,
               std::int32_t state = 0) {
  Packet packet;
  packet.format = 1;
  packet.state = state;
  packet.sequence = seq;
  packet.command = cmd;
  packet.module = 2;
  packet.body = std::move(body);
  return packet;
}

// The sequence comes back in the reply, so a test can pass a number such as 41 and look for it
// there.
Packet Login(const std::string& account, std::int32_t seq = 0) {
  LoginReq request;
  request.set_account_name(account);
  return Request(NetTest::Body(request), QvServer::kLogin, seq);
}

// A non-zero state asks the server to refuse: with state 7 the answer is result code 7 and no
// LevelEnterRes.
Packet Enter(std::int32_t level, std::int32_t seq = 0, std::int32_t state = 0) {
  LevelEnterReq request;
  request.set_level_id(level);
  return Request(NetTest::Body(request), QvServer::kLevelEnter, seq, state);
}

// A control command; its empty body is any message at its defaults.
Packet Control(std::int32_t cmd, std::int32_t state = 0, std::int32_t seq = 0) {
  // Control commands carry their arguments in the head: a result code or write mode goes in state,
  // a piece size in the sequence.
  return Request(NetTest::Body(LevelEnterReq{}), cmd, seq, state);
}

// A failed unpack marks the test as failed but still returns a default message, so the callback
// can go on.
template <class T>
T Unpacked(const ReceivePacket& packet) {
  T message;
  EXPECT_TRUE(packet.Unpack(message));
  return message;
}

// Each test gets its own server process and manager. Callbacks run inside Update, so apart from
// the update thread test they run on the test thread and may fill plain members.
class NetManagerTest : public ::testing::Test {
 protected:
  // Both kinds of connection event go into one list, so tests can check their order as well as
  // their content.
  NetManagerTest() {
    net.AddOnConnectAction([this](Networks::NetworkBase*, std::int32_t r, const std::string& m) {
      events.push_back({"connect", r, m});
    });
    net.AddOnClosedAction([this](Networks::NetworkBase*, std::int32_t r, const std::string& m) {
      events.push_back({"closed", r, m});
    });
  }

  // Updates before each look at the condition, so the condition sees what that update delivered.
  // It gives false if the condition does not come true within the time limit of WaitUntil.
  template <class Pred>
  bool Pump(Pred pred) {
    return WaitUntil([&] {
      net.Update();
      return pred();
    });
  }

  void Connect() {
    // Events are searched from here on, so a second Connect in the same test is not satisfied by
    // the event of the first.
    const std::size_t before = events.size();
    const Event connected{"connect", SOCKET_ERROR::NORMAL, "Connect successfully"};
    net.Connect("127.0.0.1", server.port());
    ASSERT_TRUE(Pump([&] {
      return std::find(events.begin() + static_cast<std::ptrdiff_t>(before), events.end(), connected) != events.end();
    }));
  }

  // Sends raw bytes to be written back by the server.
  void Echo(const Networks::Bytes& bytes) {
    // The bytes travel as the body of a kRaw request, so they need not form a valid packet
    // themselves. They go straight to the transport, past the manager's own sending.
    net.Transport()->SendMessage(NetTest::Frame(std::string(bytes.begin(), bytes.end()), QvServer::kRaw));
  }

  // Counts LevelEnterRes replies through the listen table.
  void ListenEnter() {
    // The listener is persistent and stays for every later reply, unlike one added with
    // AddListener, which is used up by a reply.
    net.AddPersistentListener<LevelEnterRes>(
        [this](const ReceivePacket& p) { entered.push_back(Unpacked<LevelEnterRes>(p).level_id()); });
  }

  ConsoleCapture console;
  NetTest::QvServerProcess server;
  std::vector<Event> events;
  std::vector<std::int32_t> entered;
  std::vector<std::int32_t> codes;
  // Declared last and so destroyed first, while the server still runs and the lists its callbacks
  // write to still exist.
  NetManager net;
};

TEST_F(NetManagerTest, LoginIsAnsweredWithLoginResThenLevelInfo) {
  Connect();
  std::vector<ReceivePacket> logins;
  std::vector<LevelInfoRes> infos;
  net.AddPersistentListener<LevelInfoRes>([&](const ReceivePacket& p) { infos.push_back(Unpacked<LevelInfoRes>(p)); });
  net.SendMessage<LoginRes>(Login("ana", 41), [&](const ReceivePacket& p) { logins.push_back(p); });
  // LevelInfoRes is the second answer to a login, so once it is here the login callback must have
  // run already.
  ASSERT_TRUE(Pump([&] { return infos.size() == 1; }));
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0].type, LoginRes::descriptor());
  EXPECT_EQ(logins[0].sequence, 41);
  EXPECT_EQ(logins[0].command, QvServer::kLogin);
  EXPECT_EQ(logins[0].format, 1);
  EXPECT_EQ(logins[0].module, 2);
  EXPECT_EQ(Unpacked<LoginRes>(logins[0]).account_vo().account_name(), "ana");
  ASSERT_EQ(infos[0].levels_size(), 1);
  // A new account starts with level 1 alone, not yet passed.
  EXPECT_EQ(infos[0].levels(0).level_id(), 1);
  EXPECT_FALSE(infos[0].levels(0).pass());

  LevelEndBattleReq end;
  end.set_level_id(1);
  end.set_score(900);
  end.set_succ(true);
  std::vector<LevelEndBattleRes> ends;
  net.SendMessage<LevelEndBattleRes>(Request(NetTest::Body(end), QvServer::kLevelEndBattle),
                                     [&](const ReceivePacket& p) { ends.push_back(Unpacked<LevelEndBattleRes>(p)); });
  // Logs in again with no callback, just to make the server send the level list a second time.
  net.SendMessage(Login("ana"));
  ASSERT_TRUE(Pump([&] { return infos.size() == 2; }));
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].score(), 900);
  EXPECT_TRUE(ends[0].pass());
  // Passing level 1 has opened level 2, so the list grows from one entry to two.
  ASSERT_EQ(infos[1].levels_size(), 2);
  EXPECT_TRUE(infos[1].levels(0).pass());
  EXPECT_EQ(infos[1].levels(1).level_id(), 2);

  net.Close();
  // Three events in all: the connect, then two closed events, as Close is reported first with
  // ERROR_3 and then with ERROR_5.
  ASSERT_TRUE(Pump([&] { return events.size() == 3; }));
  EXPECT_EQ(events[1].result, SOCKET_ERROR::ERROR_3);
  EXPECT_EQ(events[2], (Event{"closed", SOCKET_ERROR::ERROR_5, "Disconnected!"}));
}

TEST_F(NetManagerTest, ReplyTableEntryIsCalledOnceByTheNextReplyOfItsType) {
  Connect();
  int first = 0;
  int second = 0;
  int infos = 0;
  net.AddPersistentListener<LevelInfoRes>([&](const ReceivePacket&) { ++infos; });
  net.SendMessage<LoginRes>(Login("a"), [&](const ReceivePacket&) { ++first; });
  // Both callbacks are registered before any update can deliver a reply. Two LoginRes follow, so
  // an entry that was not removed after its call would reach 2.
  net.SendMessage<LoginRes>(Login("b"), [&](const ReceivePacket&) { ++second; });
  // Each login is answered by a LoginRes and then a LevelInfoRes.
  ASSERT_TRUE(Pump([&] { return infos == 2; }));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
}

TEST_F(NetManagerTest, RemovedListenersAreNotCalled) {
  Connect();
  ListenEnter();
  int removed = 0;
  int kept = 0;
  const auto id = net.AddListener<LevelEnterRes>([&](const ReceivePacket&) { ++removed; });
  EXPECT_TRUE(net.RemoveListener<LevelEnterRes>(id));
  // The id is used up by the first removal, so the second finds nothing.
  EXPECT_FALSE(net.RemoveListener<LevelEnterRes>(id));
  net.SendMessage(Enter(1));
  // The persistent listener proves that the reply was delivered, which makes the zero for the
  // removed one meaningful.
  ASSERT_TRUE(Pump([&] { return entered.size() == 1; }));
  EXPECT_EQ(removed, 0);

  net.AddListener<LevelEnterRes>([&](const ReceivePacket&) { ++kept; });
  // An unknown id gives false and leaves the other listeners of the type in place, as kept shows.
  EXPECT_FALSE(net.RemoveListener<LevelEnterRes>(9999));
  net.SendMessage(Enter(2));
  ASSERT_TRUE(Pump([&] { return entered.size() == 2; }));
  EXPECT_EQ(kept, 1);
}

TEST_F(NetManagerTest, ResultCodesGoToTheResultHandlerAndKeepTheReplyCallback) {
  Connect();
  net.AddResultAction([&](std::int32_t code) { codes.push_back(code); });
  int replies = 0;
  // Code 0 is handed to the result handler too when the result has no content.
  net.SendMessage(Control(QvServer::kResultCode, 0));  // code 0 without content
  net.SendMessage<LevelEnterRes>(Enter(3, 0, 7), [&](const ReceivePacket&) { ++replies; });
  ASSERT_TRUE(Pump([&] { return codes.size() == 2; }));
  EXPECT_EQ(codes, (std::vector<std::int32_t>{0, 7}));
  // The refusal carries no LevelEnterRes, so it does not use up the callback waiting for that
  // type.
  EXPECT_EQ(replies, 0);
  // The callback of the refused request is still waiting.
  net.SendMessage(Enter(3));
  ASSERT_TRUE(Pump([&] { return replies == 1; }));
}

TEST_F(NetManagerTest, QueuedResultCodesAreDeliveredOnePerPump) {
  Connect();
  ListenEnter();
  // No result handler exists yet, so these three codes have nowhere to go when they arrive.
  for (const int code : {3, 4, 5}) net.SendMessage(Control(QvServer::kResultCode, code));
  net.SendMessage(Enter(1));
  // Without a handler the codes stay queued; the reply behind them shows they arrived.
  ASSERT_TRUE(Pump([&] { return entered.size() == 1; }));
  net.AddResultAction([&](std::int32_t code) { codes.push_back(code); });
  // One Update hands over one code, oldest first. The fourth round expects the same list as the
  // third, so no code may be delivered twice.
  for (const auto& expected : std::vector<std::vector<std::int32_t>>{{3}, {3, 4}, {3, 4, 5}, {3, 4, 5}}) {
    net.Update();
    EXPECT_EQ(codes, expected);
  }
}

TEST_F(NetManagerTest, WhileNotConnectedOnlyConnectionEventsAreDelivered) {
  Connect();
  ListenEnter();
  // The level reply arrives before the close but is not pumped, so it sits in the queue when the
  // connection ends.
  net.SendMessage(Enter(8));
  net.SendMessage(Control(QvServer::kClose));
  // Waits without updating; an Update here could deliver the reply while the connection still
  // stands.
  ASSERT_TRUE(WaitUntil([&] { return !net.IsConnected(); }));
  for (int i = 0; i < 10; ++i) net.Update();
  // Ten updates bring out the connect from before and one closed event, while the queued reply is
  // held back.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1], (Event{"closed", SOCKET_ERROR::ERROR_3, "receive from server 0 bytes,closed it"}));
  EXPECT_TRUE(entered.empty());
  // The reply waits for the next connected pump.
  Connect();
  // Connect updates too, so the old reply may already be in entered when this wait starts.
  ASSERT_TRUE(Pump([&] { return entered.size() == 1; }));
  EXPECT_EQ(entered[0], 8);
}

TEST_F(NetManagerTest, FailedConnectIsHeardWithoutAConnection) {
  // Opening a listener and closing it again gives a port number on which nothing listens, so the
  // connect is refused.
  NetTest::LoopbackPeer closed;
  closed.StopListening();
  net.Connect("127.0.0.1", closed.port());
  ASSERT_TRUE(Pump([&] { return !events.empty(); }));
  EXPECT_EQ(events[0].kind, "connect");
  EXPECT_EQ(events[0].result, SOCKET_ERROR::ERROR_4);
  EXPECT_FALSE(net.IsConnected());
}

TEST_F(NetManagerTest, PacketWithoutBodySendsAndRegistersNothing) {
  Connect();
  ListenEnter();
  net.AddResultAction([&](std::int32_t code) { codes.push_back(code); });
  int called = 0;
  // The 0 returned says that no callback was registered, since there is nothing to send and so no
  // reply to wait for.
  EXPECT_EQ(net.SendMessage<LevelEnterRes>(Packet{}, [&](const ReceivePacket&) { ++called; }), 0u);
  net.SendMessage(Packet{});
  // A valid request sent last serves as a marker: once its reply is here, answers to anything sent
  // before it would have arrived too.
  net.SendMessage(Enter(1));
  ASSERT_TRUE(Pump([&] { return entered.size() == 1; }));
  // Result codes come out one per update, so a few more updates give a stray one time to appear.
  for (int i = 0; i < 5; ++i) net.Update();
  EXPECT_EQ(called, 0);
  EXPECT_TRUE(codes.empty());  // the server saw no bodiless packet to refuse
}

TEST_F(NetManagerTest, UnknownTypesAndBrokenBodiesAreDroppedAndTheStreamGoesOn) {
  Connect();
  ListenEnter();
  Result unknown;
  // A well-formed Result whose content names an unregistered type; it must vanish without reaching
  // a listener.
  unknown.mutable_content()->set_type_url("type.googleapis.com/NoSuchReply");
  Echo(NetTest::Frame(unknown));
  Echo(NetTest::Frame(std::string("\x0A\x05" "a", 3)));
  net.SendMessage(Enter(5));
  ASSERT_TRUE(Pump([&] { return entered.size() == 1; }));
  EXPECT_EQ(entered[0], 5);
  // One error, from the broken body; the unknown type does not write this message.
  EXPECT_EQ(console.Count(LogChannel::Error, "Tcp receive package err : "), 1);
  EXPECT_TRUE(net.IsConnected());
}

TEST_F(NetManagerTest, ThrowingCallbackEndsThePumpAndKeepsItsEntry) {
  Connect();
  int calls = 0;
  // The count goes up before the throw, so the failing call is counted as well. An AddListener
  // entry is removed after a call that returns, so this one survives its first reply.
  net.AddListener<LevelEnterRes>([&](const ReceivePacket&) {
    if (++calls == 1) throw std::runtime_error("first reply refused");
  });
  ListenEnter();
  // Three replies are needed: the first is lost to the throw, the second uses up the kept entry,
  // and the third shows that it is gone.
  net.SendMessage(Enter(1));
  net.SendMessage(Enter(2));
  net.SendMessage(Enter(3));
  bool threw = false;
  ASSERT_TRUE(WaitUntil([&] {
    // The exception leaves Update, so it is caught here to let WaitUntil stop at the first failing
    // update.
    try {
      net.Update();
    } catch (const std::runtime_error&) {
      threw = true;
    }
    return threw;
  }));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(entered.empty());  // the failing reply is consumed before its listeners
  ASSERT_TRUE(Pump([&] { return entered.size() == 2; }));
  EXPECT_EQ(calls, 2);  // the kept entry took the second reply, then was consumed
  EXPECT_EQ(entered, (std::vector<std::int32_t>{2, 3}));
}

TEST_F(NetManagerTest, CallbackRegisteredByACallbackWaitsForTheNextReply) {
  Connect();
  std::vector<std::int32_t> got;
  net.SendMessage<LevelEnterRes>(Enter(1), [&](const ReceivePacket& p) {
    got.push_back(Unpacked<LevelEnterRes>(p).level_id());
    // Registered while the reply to level 1 is still being handled. If it were called for that
    // same reply, got would read 1, 1 instead of 1, 2.
    net.SendMessage<LevelEnterRes>(Enter(2), [&](const ReceivePacket& q) {
      got.push_back(Unpacked<LevelEnterRes>(q).level_id());
    });
  });
  ASSERT_TRUE(Pump([&] { return got.size() == 2; }));
  EXPECT_EQ(got, (std::vector<std::int32_t>{1, 2}));
}

TEST_F(NetManagerTest, ServerWritesSplitOrCoalescedAreReadWhole) {
  Connect();
  ListenEnter();
  int logins = 0;
  net.AddPersistentListener<LevelInfoRes>([&](const ReceivePacket&) { ++logins; });
  struct Mode {
    std::int32_t mode;
    std::int32_t piece;
  };
  // Covers pieces of 1 byte, which cut every head, pieces of 7 bytes, several packets in one
  // write, and plain writes again at the end.
  for (const Mode m : {Mode{QvServer::kSplit, 1}, Mode{QvServer::kSplit, 7}, Mode{QvServer::kCoalesce, 0},
                       Mode{QvServer::kWhole, 0}}) {
    // The listeners persist across rounds, so their counts start anew for each mode.
    entered.clear();
    logins = 0;
    // Sent before the other requests, so their answers are already written in the new mode.
    net.SendMessage(Control(QvServer::kWriteMode, m.mode, m.piece));
    net.SendMessage(Login("ana"));
    net.SendMessage(Enter(4));
    net.SendMessage(Enter(5));
    ASSERT_TRUE(Pump([&] { return entered.size() == 2; })) << m.mode;
    // The login was sent before both level requests, so its level list must be in by the time the
    // second level reply is.
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(entered, (std::vector<std::int32_t>{4, 5}));
  }
}

TEST_F(NetManagerTest, UpdateThreadPumpsAndSurvivesAThrowingCallback) {
  Connect();
  // Atomic because the callback runs on the update thread while the test thread reads the count.
  std::atomic<int> replies{0};
  net.AddListener<LevelEnterRes>([](const ReceivePacket&) { throw std::runtime_error("callback failed"); });
  net.AddPersistentListener<LevelInfoRes>([&](const ReceivePacket&) { ++replies; });
  net.StartUpdateThread();
  // A second start must not add a thread; the count of named threads below has to be exactly 1.
  net.StartUpdateThread();
  EXPECT_TRUE(net.ThreadUpdate());
  EXPECT_TRUE(WaitUntil([] { return NetTest::ThreadsNamed("qv-net-update") == 1; }));
  net.SendMessage(Enter(1));
  // Its level list arrives after the reply whose callback throws, so counting it proves that the
  // thread went on updating.
  net.SendMessage(Login("ana"));
  ASSERT_TRUE(WaitUntil([&] { return replies.load() == 1; }));
  // Stopping here also keeps the callback from touching the local counter once the test body has
  // ended.
  net.StopUpdateThread();
  EXPECT_FALSE(net.ThreadUpdate());
  EXPECT_TRUE(WaitUntil([] { return NetTest::ThreadsNamed("qv-net-update") == 0; }));
  // On the update thread the exception becomes one log line instead of reaching the caller, as it
  // does with a direct Update.
  EXPECT_EQ(console.Count(LogChannel::Error, "NetManager update err : callback failed"), 1);
}

}  // namespace
