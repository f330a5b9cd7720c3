// The TCP transport against in-test peers on the loopback interface.

#include "framework/net/NetworkTCP.h"

#include <gtest/gtest.h>

#include <sys/socket.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/net/SOCKET_ERROR.h"
#include "level_enter_res.pb.h"
#include "platform/console/Console.h"
#include "tests/framework/net/LoopbackPeer.h"
#include "tests/framework/net/NetTestSupport.h"

using Networks::Bytes;
using NetTest::Event;
using NetTest::LoopbackPeer;
using NetTest::WaitUntil;

namespace {

// Runs the TCP transport against a loopback server and checks the replies it decodes, the bytes it
// sends and the events it reports. Connection events wait until a test calls UpdateNetwork,
// whereas decoded replies arrive without it and so are kept behind a mutex. Most checks rely on
// the exact order of events, with the successful connect first. The last tests replace the socket
// with a fake transport to examine the pump alone.
const Event kConnected{"connect", SOCKET_ERROR::NORMAL, "Connect successfully"};
const Event kDisconnected{"closed", SOCKET_ERROR::ERROR_5, "Disconnected!"};

Bytes Reply(std::int32_t level) {
  LevelEnterRes reply;
  reply.set_level_id(level);
  return NetTest::ResultFrame(&reply);
}

// The reply handler and the event log both write to members of the fixture. tcp is declared last
// so that it is destroyed first, while the mutex, levels and log still exist.
class NetworkTCPTest : public ::testing::Test {
 protected:
  explicit NetworkTCPTest(std::int32_t receiveBuffer = 4096)
      : tcp(102400, receiveBuffer, [this](Result&& result, std::uint8_t, std::int32_t, std::int32_t, std::int32_t,
                                          std::uint8_t) {
          LevelEnterRes reply;
          result.content().UnpackTo(&reply);
          // Held only for the append, since the test thread reads the same vector through
          // Levels().
          std::lock_guard lock(mutex);
          levels.push_back(reply.level_id());
        }) {
    log.Attach(tcp);
  }

  // Pumps until count events arrived.
  bool PumpEvents(std::size_t count) {
    return WaitUntil([&] {
      tcp.UpdateNetwork();
      return log.Has(count);
    });
  }

  // Connects to peer and waits for the success event.
  void ConnectTo(LoopbackPeer& to, const std::string& host = "127.0.0.1") {
    // On a second connect the log already holds an older success. Searching from this index makes
    // the wait depend on the new one, with any closing events of the old connection in between.
    const std::size_t before = log.events.size();
    tcp.SetHostPort(host, to.port());
    tcp.Connect();
    ASSERT_TRUE(to.Accept());
    ASSERT_TRUE(WaitUntil([&] {
      tcp.UpdateNetwork();
      return std::find(log.events.begin() + static_cast<std::ptrdiff_t>(before), log.events.end(), kConnected) !=
             log.events.end();
    }));
    ASSERT_EQ(log.events.back(), kConnected);
  }

  std::vector<std::int32_t> Levels() {
    std::lock_guard lock(mutex);
    return levels;
  }

  // Deliberately does not pump: replies have to reach the handler without UpdateNetwork.
  bool AwaitLevels(std::size_t count) {
    return WaitUntil([&] { return Levels().size() >= count; });
  }

  ConsoleCapture console;
  std::mutex mutex;
  std::vector<std::int32_t> levels;
  LoopbackPeer peer;
  NetTest::EventLog log;
  Networks::NetworkTCP tcp;
};

TEST_F(NetworkTCPTest, ConnectsReceivesRepliesAndSendsPacketsWhole) {
  ConnectTo(peer);
  EXPECT_TRUE(tcp.IsConnect());
  EXPECT_GE(tcp.ClientSocket(), 0);
  // Two replies in one write, so the receiver has to split what may arrive as a single read.
  peer.Write(NetTest::Concat({Reply(1), Reply(2)}));
  ASSERT_TRUE(AwaitLevels(2));
  EXPECT_EQ(Levels(), (std::vector<std::int32_t>{1, 2}));
  const Bytes first = NetTest::Frame("first", 1);
  const Bytes second = NetTest::Frame("second", 2);
  tcp.SendMessage(first);
  tcp.SendMessage(second);
  EXPECT_EQ(peer.Read(first.size() + second.size()), NetTest::Concat({first, second}));
}

TEST_F(NetworkTCPTest, ConnectsByHostNameAndOverIPv6) {
  ConnectTo(peer, "localhost");
  LoopbackPeer v6(true);
  // The transport is still connected to the first peer here, so this also moves it from IPv4 to
  // IPv6.
  ConnectTo(v6, "::1");
  v6.Write(Reply(6));
  ASSERT_TRUE(AwaitLevels(1));
  EXPECT_EQ(Levels().back(), 6);
  const Bytes packet = NetTest::Frame("over v6");
  tcp.SendMessage(packet);
  EXPECT_EQ(v6.Read(packet.size()), packet);
}

TEST_F(NetworkTCPTest, RefusedConnectIsReportedAndLeavesTheTransportClosed) {
  // With the listener gone the port refuses connections, so the attempt fails at once instead of
  // waiting.
  peer.StopListening();
  tcp.SetHostPort("127.0.0.1", peer.port());
  tcp.Connect();
  ASSERT_TRUE(PumpEvents(1));
  EXPECT_EQ(log.events[0].kind, "connect");
  EXPECT_EQ(log.events[0].result, SOCKET_ERROR::ERROR_4);
  EXPECT_NE(log.events[0].msg.find("Connection refused"), std::string::npos) << log.events[0].msg;
  EXPECT_EQ(tcp.Status(), SOCKSTAT::CLOSED);
  // Nothing was connected, so closing releases the socket and says nothing.
  tcp.Close();
  tcp.UpdateNetwork();
  EXPECT_EQ(log.events.size(), 1u);
  EXPECT_EQ(tcp.ClientSocket(), -1);
  // And the transport connects normally afterwards.
  LoopbackPeer next;
  ConnectTo(next);
}

TEST_F(NetworkTCPTest, ServerClosingYieldsOneClosedEvent) {
  ConnectTo(peer);
  peer.CloseClient();
  ASSERT_TRUE(PumpEvents(2));
  EXPECT_EQ(log.events[1], (Event{"closed", SOCKET_ERROR::ERROR_3, "receive from server 0 bytes,closed it"}));
  EXPECT_EQ(tcp.Status(), SOCKSTAT::CLOSED);
  // Further passes must not report the same end again.
  for (int i = 0; i < 20; ++i) tcp.UpdateNetwork();
  EXPECT_EQ(log.events.size(), 2u);
}

TEST_F(NetworkTCPTest, ResetByTheServerIsAnyOtherReceiveFailure) {
  ConnectTo(peer);
  // A reset differs from an orderly close: it is reported with ERROR_4 and the system's message,
  // not with ERROR_3.
  peer.ResetClient();
  ASSERT_TRUE(PumpEvents(2));
  EXPECT_EQ(log.events[1].kind, "closed");
  EXPECT_EQ(log.events[1].result, SOCKET_ERROR::ERROR_4);
  EXPECT_NE(log.events[1].msg.find("reset"), std::string::npos) << log.events[1].msg;
}

TEST_F(NetworkTCPTest, CloseQueuesTheReceiveThreadsEventThenDisconnected) {
  ConnectTo(peer);
  tcp.Close();
  EXPECT_EQ(tcp.Status(), SOCKSTAT::CLOSED);
  EXPECT_EQ(tcp.ClientSocket(), -1);
  // One pass must deliver both events, so they have to be in the queue by the time Close returns.
  tcp.UpdateNetwork();
  ASSERT_EQ(log.events.size(), 3u);
  EXPECT_EQ(log.events[1].kind, "closed");
  EXPECT_EQ(log.events[1].result, SOCKET_ERROR::ERROR_3);
  EXPECT_EQ(log.events[2], kDisconnected);
  // With no socket, Close queues nothing.
  tcp.Close();
  tcp.UpdateNetwork();
  EXPECT_EQ(log.events.size(), 3u);
}

TEST_F(NetworkTCPTest, ConnectWhileConnectedClosesTheOldConnectionFirst) {
  ConnectTo(peer);
  // The same listener accepts the second connection. Events 1 and 2 belong to the old connection
  // and must come before the new success at 3.
  ConnectTo(peer);
  ASSERT_EQ(log.events.size(), 4u);
  EXPECT_EQ(log.events[1].result, SOCKET_ERROR::ERROR_3);
  EXPECT_EQ(log.events[2], kDisconnected);
  EXPECT_EQ(log.events[3], kConnected);
}

TEST_F(NetworkTCPTest, PacketsQueuedBeforeACloseAreNeverSent) {
  ConnectTo(peer);
  peer.CloseClient();
  ASSERT_TRUE(PumpEvents(2));
  // Queued while the transport is closed. If it survived the reconnect, its bytes would reach the
  // server ahead of the fresh packet and the comparison below would fail.
  tcp.SendMessage(NetTest::Frame("stale while the server is gone"));
  ConnectTo(peer);
  const Bytes fresh = NetTest::Frame("fresh");
  tcp.SendMessage(fresh);
  EXPECT_EQ(peer.Read(fresh.size()), fresh);
}

TEST_F(NetworkTCPTest, FailedSendIsReported) {
  ConnectTo(peer);
  // Our side can no longer write while the read side stays open.
  ASSERT_EQ(shutdown(tcp.ClientSocket(), SHUT_WR), 0);
  tcp.SendMessage(NetTest::Frame("lost"));
  ASSERT_TRUE(PumpEvents(2));
  EXPECT_EQ(log.events[1].kind, "closed");
  EXPECT_EQ(log.events[1].result, SOCKET_ERROR::ERROR_2);
  EXPECT_NE(log.events[1].msg.find("Broken pipe"), std::string::npos) << log.events[1].msg;
  EXPECT_EQ(tcp.Status(), SOCKSTAT::CLOSED);
}

TEST_F(NetworkTCPTest, PacketsWrittenInPiecesAreDeliveredOnceEach) {
  ConnectTo(peer);
  const Bytes stream = NetTest::Concat({Reply(1), Reply(2), Reply(3)});
  // The first packet and half of the second together, the rest byte by byte.
  const std::size_t half = Reply(1).size() * 3 / 2;
  peer.Write({stream.data(), half});
  for (std::size_t at = half; at < stream.size(); ++at) {
    peer.Write({stream.data() + at, 1});
    // The pause makes it likely that the bytes arrive in separate reads, which exercises resuming
    // inside both header and body.
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  ASSERT_TRUE(AwaitLevels(3));
  EXPECT_EQ(Levels(), (std::vector<std::int32_t>{1, 2, 3}));
}

class SmallBufferTest : public NetworkTCPTest {
 protected:
  SmallBufferTest() : NetworkTCPTest(256) {}
};

// A body of 300 bytes can never be complete in a 256-byte buffer, so the transport has to give up
// the connection rather than wait for more data.
TEST_F(SmallBufferTest, PacketLargerThanTheBufferEndsTheConnection) {
  ConnectTo(peer);
  Bytes big = NetTest::Frame(std::string(300, 'x'));
  peer.Write(big);
  ASSERT_TRUE(PumpEvents(2));
  EXPECT_EQ(log.events[1], (Event{"closed", SOCKET_ERROR::ERROR_4, "Receive from sever no enough buff size:256"}));
  EXPECT_EQ(tcp.Status(), SOCKSTAT::CLOSED);
}

// A transport whose raw-packet queue the test fills.
class FakeTransport : public Networks::NetworkBase {
 public:
  FakeTransport() : NetworkBase(0, 16) {}
  void Feed(Bytes packet) { mReceiveMsgQueue.Add(std::move(packet)); }
  void DoReceive(Networks::StreamBuffer&, std::int32_t&) override {}

 protected:
  void DoConnect() override {}
};

TEST(NetworkBaseTest, PumpHandsRawPacketsOverAndContainsThrowingHandlers) {
  ConsoleCapture console;
  FakeTransport transport;
  std::vector<Bytes> got;
  transport.ReceivePkgHandle = [&](const Bytes& packet) {
    // A leading 0 marks the packet that makes the handler throw; the fed packets are never empty,
    // which front() requires.
    if (packet.front() == 0) throw std::runtime_error("bad packet");
    got.push_back(packet);
  };
  transport.Feed({1});
  transport.Feed({2});
  transport.UpdateNetwork();
  EXPECT_EQ(got, (std::vector<Bytes>{{1}, {2}}));
  // The throw on the first packet must not escape UpdateNetwork, and packet 3 behind it is not
  // handed over in this pass.
  transport.Feed({0});
  transport.Feed({3});
  transport.UpdateNetwork();
  EXPECT_EQ(got.size(), 2u);  // the rest of that pass is skipped
  EXPECT_EQ(console.Count(LogChannel::Error, "Got the fucking exception :bad packet"), 1);
}

// Events b and c are both closes, yet the count ends at 1: b was queued behind the throwing
// connect handler and is discarded, not kept for the next pass. The transport itself goes on
// working, as c shows.
TEST(NetworkBaseTest, ThrowingEventHandlerDropsTheRestOfThePass) {
  ConsoleCapture console;
  FakeTransport transport;
  int closed = 0;
  transport.SetOnConnect([](Networks::NetworkBase*, std::int32_t, const std::string&) {
    throw std::runtime_error("handler failed");
  });
  transport.SetOnClosed([&](Networks::NetworkBase*, std::int32_t, const std::string&) { ++closed; });
  transport.ReportSocketConnected(0, "a");
  transport.ReportSocketClosed(-5, "b");
  transport.UpdateNetwork();
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(console.Count(LogChannel::Error, "Got the fucking exception :handler failed"), 1);
  transport.ReportSocketClosed(-5, "c");
  transport.UpdateNetwork();
  EXPECT_EQ(closed, 1);
  // No callback, no event.
  transport.SetOnClosed(nullptr);
  transport.ReportSocketClosed(-5, "d");
  transport.UpdateNetwork();
  EXPECT_EQ(closed, 1);
}

}  // namespace
