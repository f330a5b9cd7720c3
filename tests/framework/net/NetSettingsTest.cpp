// The network manager's settings against in-test peers: queue bounds, connect
// and reply time-outs, reconnection with backoff; each on, and each off with
// the plain behaviour unchanged.

#include "framework/net/NetSettings.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "framework/net/Backoff.h"
#include "framework/net/NetManager.h"
#include "framework/net/SOCKET_ERROR.h"
#include "level_enter_req.pb.h"
#include "level_enter_res.pb.h"
#include "login_req.pb.h"
#include "platform/console/Console.h"
#include "tests/framework/net/LoopbackPeer.h"
#include "tests/framework/net/NetTestSupport.h"

using Networks::NetManager;
using Networks::NetSettings;
using Networks::ReceivePacket;
using NetTest::Event;
using NetTest::LoopbackPeer;
using NetTest::WaitUntil;
using namespace std::chrono_literals;

namespace {

// Drives one manager against a loopback server and compares the connection events and result codes
// it reports with each setting on and off. The fixture's handlers append to plain vectors while a
// test pumps Update, so a test must pump before it looks at them. Events are checked by position:
// 0 is normally the successful connect, and what the setting causes follows. Delay arithmetic is
// checked separately, without a socket.
const Event kConnected{"connect", SOCKET_ERROR::NORMAL, "Connect successfully"};

Networks::Bytes EnterReply(std::int32_t level) {
  LevelEnterRes reply;
  reply.set_level_id(level);
  return NetTest::ResultFrame(&reply);
}

Networks::Packet EnterRequest(std::int32_t level) {
  LevelEnterReq request;
  request.set_level_id(level);
  Networks::Packet packet;
  packet.body = NetTest::Body(request);
  return packet;
}

// A listener whose accept queue is full, so the kernel drops every further
// handshake: connecting to it hangs as to a host that never answers.
class DroppingListener {
 public:
  DroppingListener() {
    mListen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // Port 0, left by the zeroed address, lets the kernel pick a free one; getsockname then reads
    // it back into the same struct, which the filler connection uses as its target.
    bind(mListen, reinterpret_cast<sockaddr*>(&address), length);
    listen(mListen, 0);
    getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &length);
    mPort = ntohs(address.sin_port);
    // One connection fills a backlog of 0.
    mFiller = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Nobody accepts this connection, so it holds its place in the queue until the destructor
    // closes it.
    connect(mFiller, reinterpret_cast<sockaddr*>(&address), length);
  }
  ~DroppingListener() {
    close(mFiller);
    close(mListen);
  }
  [[nodiscard]] int port() const { return mPort; }

 private:
  int mListen = -1;
  int mFiller = -1;
  int mPort = 0;
};

// The handlers capture this, and net is declared after events and codes, so it is destroyed before
// the vectors they write to. Keep that order when adding members.
class NetSettingsTest : public ::testing::Test {
 protected:
  NetSettingsTest() {
    net.AddOnConnectAction([this](Networks::NetworkBase*, std::int32_t r, const std::string& m) {
      events.push_back({"connect", r, m});
    });
    net.AddOnClosedAction([this](Networks::NetworkBase*, std::int32_t r, const std::string& m) {
      events.push_back({"closed", r, m});
    });
    net.AddResultAction([this](std::int32_t code) { codes.push_back(code); });
  }

  // Updates before testing, so the predicate sees what the same pass delivered. WaitUntil runs the
  // step at least once, whatever the time-out.
  template <class Pred>
  bool Pump(Pred pred, std::chrono::milliseconds timeout = NetTest::kTimeout) {
    return WaitUntil(
        [&] {
          net.Update();
          return pred();
        },
        timeout);
  }

  // Pumps for a while and returns the events that arrived meanwhile.
  std::vector<Event> PumpFor(std::chrono::milliseconds time) {
    // An index is kept because a push_back during the pumping may reallocate the vector and
    // invalidate an iterator.
    const std::size_t before = events.size();
    Pump([] { return false; }, time);
    return {events.begin() + static_cast<std::ptrdiff_t>(before), events.end()};
  }

  // Counts successes since the start of the test, not since the last call: after one reconnection
  // the caller has to ask for 2.
  bool Connected(std::size_t count = 1) {
    return Pump([&] { return std::count(events.begin(), events.end(), kConnected) >= static_cast<long>(count); });
  }

  void ConnectTo(LoopbackPeer& to) {
    net.Connect("127.0.0.1", to.port());
    ASSERT_TRUE(to.Accept());
    ASSERT_TRUE(Connected());
  }

  ConsoleCapture console;
  std::vector<Event> events;
  std::vector<std::int32_t> codes;
  NetManager net;
  LoopbackPeer peer;
};

TEST_F(NetSettingsTest, AFloodingServerIsCutOffAtTheReceiveQueueBound) {
  NetSettings settings;
  settings.maxReceiveQueueBytes = 64 * 1024;
  net.SetSettings(settings);
  ConnectTo(peer);
  const std::size_t before = NetTest::ResidentBytes();
  // Nobody pumps while the server writes up to 64 MiB of replies.
  Networks::Bytes burst;
  for (int i = 0; i < 4096; ++i) {
    const auto reply = EnterReply(i + 1);
    burst.insert(burst.end(), reply.begin(), reply.end());
  }
  std::size_t peak = 0;
  try {
    // IsConnected has to turn false without any Update here, since the bound must hold even when
    // the game has stopped pumping. The queue is sampled after each burst, so peak is the largest
    // sampled size, not a continuous maximum.
    for (std::size_t written = 0; written < (64u << 20) && net.IsConnected(); written += burst.size()) {
      peer.Write(burst);
      peak = std::max(peak, net.QueuedReceiveBytes());
    }
  } catch (const std::runtime_error&) {
    // The client has shut its side.
  }
  ASSERT_TRUE(WaitUntil([&] { return !net.IsConnected(); }));
  EXPECT_LE(peak, settings.maxReceiveQueueBytes);
  if (!NetTest::kSanitized) {
    // The allowance of 16 MiB is a quarter of what the server may write, so buffering the whole
    // flood elsewhere in the process would show.
    EXPECT_LE(NetTest::GrowthSince(before), 16u << 20);
  }
  // The cut-off itself needed no pumping, but its event is delivered only by Update.
  ASSERT_TRUE(Pump([&] { return events.size() >= 2; }));
  EXPECT_EQ(events[1].kind, "closed");
  EXPECT_EQ(events[1].result, SOCKET_ERROR::ERROR_4);
  EXPECT_EQ(events[1].msg.rfind("receive queue full: ", 0), 0u) << events[1].msg;
  EXPECT_EQ(PumpFor(100ms).size(), 0u);  // one event for the end, not one per thread
  // The server sees the connection end.
  EXPECT_TRUE(peer.Read(1, 5s).empty());
}

TEST_F(NetSettingsTest, AServerThatNeverReadsIsCutOffAtTheSendQueueBound) {
  NetSettings settings;
  settings.maxSendQueueBytes = 1 << 20;
  net.SetSettings(settings);
  ConnectTo(peer);
  const std::size_t before = NetTest::ResidentBytes();
  LoginReq request;
  // At 8 KiB of name per packet, fewer than 128 packets fit in the 1 MiB bound, so the limit is
  // met early unless the kernel's socket buffers take the data.
  request.set_account_name(std::string(8 * 1024, 'a'));
  Networks::Packet packet;
  packet.body = NetTest::Body(request);
  std::size_t peak = 0;
  // Up to 128 MiB for a peer that reads nothing.
  for (int i = 0; i < 16 * 1024 && net.IsConnected(); ++i) {
    net.SendMessage(packet);
    // Sampled right after queuing and before Update, to catch the queue near its fullest.
    peak = std::max(peak, net.Transport()->SendQueueBytes());
    net.Update();
  }
  ASSERT_TRUE(Pump([&] { return events.size() >= 2; }));
  EXPECT_EQ(events[1].kind, "closed");
  EXPECT_EQ(events[1].result, SOCKET_ERROR::ERROR_4);
  EXPECT_EQ(events[1].msg.rfind("send queue full: ", 0), 0u) << events[1].msg;
  EXPECT_LE(peak, settings.maxSendQueueBytes);
  if (!NetTest::kSanitized) {
    EXPECT_LE(NetTest::GrowthSince(before), 24u << 20);
  }
  EXPECT_FALSE(net.IsConnected());
  EXPECT_EQ(PumpFor(100ms).size(), 0u);
}

TEST_F(NetSettingsTest, ConnectTimeoutOnReportsAndOffWaitsAsBefore) {
  DroppingListener silent;
  NetSettings settings;
  settings.connectTimeout = 200ms;
  net.SetSettings(settings);
  // The handshake never completes, so the first event can only come from the 200 ms limit.
  net.Connect("127.0.0.1", silent.port());
  ASSERT_TRUE(Pump([&] { return !events.empty(); }));
  EXPECT_EQ(events[0], (Event{"connect", SOCKET_ERROR::ERROR_4, "connect timed out"}));
  EXPECT_FALSE(net.IsConnected());
  // Nothing was connected: no "Disconnected!".
  net.Close();
  EXPECT_TRUE(PumpFor(50ms).empty());

  // Default settings replace the limit. The 500 ms of silence that follows is more than twice the
  // old limit, so a time-out left over from the first half would show as an event.
  net.SetSettings(NetSettings{});
  net.Connect("127.0.0.1", silent.port());
  EXPECT_TRUE(PumpFor(500ms).empty());
  EXPECT_EQ(net.Transport()->Status(), SOCKSTAT::CONNECTING);
  net.Close();
  const auto closing = PumpFor(50ms);
  // Closing during a pending connect reports twice: first the attempt as failed, then the close.
  // In the timed-out case above, Close added nothing.
  ASSERT_EQ(closing.size(), 2u);
  EXPECT_EQ(closing[0].kind, "connect");
  EXPECT_EQ(closing[0].result, SOCKET_ERROR::ERROR_3);
  EXPECT_EQ(closing[1], (Event{"closed", SOCKET_ERROR::ERROR_5, "Disconnected!"}));
}

TEST_F(NetSettingsTest, ReplyTimeoutOnRemovesTheCallbackAndReportsACode) {
  NetSettings settings;
  settings.replyTimeout = 100ms;
  net.SetSettings(settings);
  ConnectTo(peer);
  int late = 0;
  int answered = 0;
  // Both counters are captured by reference and the callbacks run inside Pump, while the locals
  // are still alive.
  net.SendMessage<LevelEnterRes>(EnterRequest(1), [&](const ReceivePacket&) { ++late; });
  ASSERT_TRUE(Pump([&] { return !codes.empty(); }));
  EXPECT_EQ(codes, (std::vector<std::int32_t>{Networks::RESULT_CODE::REPLY_TIMEOUT}));
  // The reply that comes too late finds no callback.
  peer.Write(EnterReply(1));
  net.SendMessage<LevelEnterRes>(EnterRequest(2), [&](const ReceivePacket&) { ++answered; });
  peer.Write(EnterReply(2));
  ASSERT_TRUE(Pump([&] { return answered == 1; }));
  EXPECT_EQ(late, 0);
  // A request answered in time gets no time-out afterwards.
  PumpFor(200ms);
  EXPECT_EQ(codes.size(), 1u);
}

TEST_F(NetSettingsTest, ReplyTimeoutOffKeepsTheCallbackForALateReply) {
  ConnectTo(peer);
  int replies = 0;
  net.SendMessage<LevelEnterRes>(EnterRequest(1), [&](const ReceivePacket&) { ++replies; });
  // Three times the limit used in the test above; no code may be reported, and the callback must
  // still be registered when the reply finally comes.
  PumpFor(300ms);
  EXPECT_TRUE(codes.empty());
  peer.Write(EnterReply(1));
  ASSERT_TRUE(Pump([&] { return replies == 1; }));
}

TEST_F(NetSettingsTest, ReconnectOnComesBackAfterALostConnectionWithEveryAttemptReported) {
  NetSettings settings;
  settings.reconnect = true;
  settings.reconnectDelay = 20ms;
  settings.reconnectMaxDelay = 80ms;
  net.SetSettings(settings);
  ConnectTo(peer);
  peer.CloseClient();
  // Accept is polled with no wait of its own, so Update keeps running between tries while the
  // client makes its delayed attempt.
  ASSERT_TRUE(Pump([&] { return peer.Accept(0ms); }));
  ASSERT_TRUE(Connected(2));
  EXPECT_EQ(events[1], (Event{"closed", SOCKET_ERROR::ERROR_3, "receive from server 0 bytes,closed it"}));
  EXPECT_EQ(events[2], kConnected);  // no "Disconnected!" for the lost connection
  // While the server is away every attempt fails and is reported.
  peer.CloseClient();
  peer.StopListening();
  // Seven events are the first connect, the loss, the reconnect, the second loss and three failed
  // attempts, which puts those attempts at indices 4 to 6.
  ASSERT_TRUE(Pump([&] { return events.size() >= 7; }));
  for (std::size_t i = 4; i < 7; ++i) {
    EXPECT_EQ(events[i].kind, "connect") << i;
    EXPECT_EQ(events[i].result, SOCKET_ERROR::ERROR_4) << i;
  }
  peer.Relisten();
  ASSERT_TRUE(Pump([&] { return peer.Accept(0ms); }));
  ASSERT_TRUE(Connected(3));
  // Requests flow on the new connection.
  const Networks::Bytes sent = NetTest::Frame(*EnterRequest(5).body, 0, 0, 0);
  net.SendMessage(EnterRequest(5));
  EXPECT_EQ(peer.Read(sent.size()).size(), sent.size());
  // A Close of the client's own is not followed by attempts.
  net.Close();
  // Closed events are allowed here, connect events are not. The window is more than three times
  // the 80 ms cap, so a pending attempt would fall inside it.
  for (const Event& e : PumpFor(300ms)) EXPECT_NE(e.kind, "connect") << e.msg;
  EXPECT_FALSE(peer.Accept(100ms));
}

TEST_F(NetSettingsTest, ReconnectOffLeavesALostConnectionClosed) {
  ConnectTo(peer);
  peer.CloseClient();
  ASSERT_TRUE(Pump([&] { return events.size() == 2; }));
  EXPECT_TRUE(PumpFor(300ms).empty());
  EXPECT_FALSE(peer.Accept(100ms));
  EXPECT_FALSE(net.IsConnected());
}

// The delay is the base doubled once per attempt, capped, then multiplied by 1 - jitter * random.
// Attempt 2 with random 0.99 gives 400 * (1 - 0.495) = 202.
TEST(BackoffTest, DelaysDoubleUpToTheCapAndJitterCutsThem) {
  NetSettings settings;
  settings.reconnectDelay = 100ms;
  settings.reconnectMaxDelay = 1000ms;
  settings.reconnectJitter = 0.5;
  struct Case {
    std::int32_t attempt;
    double random;
    std::int64_t ms;
  };
  const Case cases[] = {
      {0, 0.0, 100}, {1, 0.0, 200}, {3, 0.0, 800}, {4, 0.0, 1000}, {1000, 0.0, 1000},
      {0, 0.5, 75},  {2, 0.99, 202}, {4, 1.0, 500}, {-1, 0.0, 100},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Networks::Backoff::Delay(c.attempt, settings, c.random).count(), c.ms) << c.attempt << " " << c.random;
  }
  // With no jitter the random number has no effect, so 0.9 still gives the full 100 * 4.
  settings.reconnectJitter = 0;
  EXPECT_EQ(Networks::Backoff::Delay(2, settings, 0.9).count(), 400);
}

}  // namespace
