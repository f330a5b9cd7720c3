// Many clients pipelining requests to qv-server: every reply arrives exactly
// once and in order per type, and nothing is left behind.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <memory>
#include <vector>

#include "app/qv-server/ServerCommands.h"
#include "framework/net/NetManager.h"
#include "framework/net/StreamBufferPool.h"
#include "level_end_battle_req.pb.h"
#include "level_end_battle_res.pb.h"
#include "level_enter_req.pb.h"
#include "level_enter_res.pb.h"
#include "platform/console/Console.h"
#include "tests/framework/net/NetTestSupport.h"
#include "tests/framework/net/QvServerProcess.h"

using Networks::NetManager;
using Networks::ReceivePacket;

namespace {

constexpr int kClients = 50;
constexpr int kRequests = 2000;  // about 6 s under ThreadSanitizer on 2 cores

std::size_t NetworkThreads() { return NetTest::ThreadsNamed("qv-net-"); }

// One client's view; touched only by its manager's update thread until that
// thread is stopped.
struct Client {
  NetManager net;
  std::atomic<int> replies{0};
  std::atomic<bool> connected{false};
  int nextEnter = 0;  // sequences of LevelEnterRes: 0, 2, 4, ...
  int nextEnd = 1;    // sequences of LevelEndBattleRes: 1, 3, 5, ...
  int outOfOrder = 0;

  void Listen() {
    net.AddOnConnectAction([this](Networks::NetworkBase*, std::int32_t result, const std::string&) {
      connected = result == 0;
    });
    net.AddPersistentListener<LevelEnterRes>([this](const ReceivePacket& p) { Take(p, nextEnter); });
    net.AddPersistentListener<LevelEndBattleRes>([this](const ReceivePacket& p) { Take(p, nextEnd); });
  }

  void Take(const ReceivePacket& packet, int& next) {
    if (packet.sequence != next) ++outOfOrder;
    next = packet.sequence + 2;
    ++replies;
  }

  void SendAll() {
    for (int i = 0; i < kRequests; ++i) {
      Networks::Packet packet;
      packet.sequence = i;
      if (i % 2 == 0) {
        LevelEnterReq request;
        request.set_level_id(i % 20 + 1);
        packet.command = QvServer::kLevelEnter;
        packet.body = NetTest::Body(request);
      } else {
        LevelEndBattleReq request;
        request.set_level_id(i % 20 + 1);
        request.set_score(i * 10);
        packet.command = QvServer::kLevelEndBattle;
        packet.body = NetTest::Body(request);
      }
      net.SendMessage(packet);
    }
  }
};

TEST(SoakTest, FiftyClientsGetEveryReplyOnceInOrder) {
  ConsoleCapture console;
  NetTest::QvServerProcess server;
  Networks::StreamBufferPool::Clear();
  {
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < kClients; ++i) {
      auto client = std::make_unique<Client>();
      client->Listen();
      client->net.Connect("127.0.0.1", server.port());
      client->net.StartUpdateThread();
      clients.push_back(std::move(client));
    }
    ASSERT_TRUE(NetTest::WaitUntil([&] {
      for (const auto& c : clients) {
        if (!c->connected) return false;
      }
      return true;
    }));
    for (auto& client : clients) client->SendAll();
    const bool all = NetTest::WaitUntil(
        [&] {
          for (const auto& c : clients) {
            if (c->replies.load() < kRequests) return false;
          }
          return true;
        },
        std::chrono::seconds(90));
    // Per client: receive, send and update threads; the connect workers are done.
    const std::size_t running = NetworkThreads();
    for (auto& client : clients) client->net.StopUpdateThread();
    ASSERT_TRUE(all);
    EXPECT_EQ(running, static_cast<std::size_t>(kClients) * 3);
    for (const auto& client : clients) {
      EXPECT_EQ(client->replies.load(), kRequests);
      EXPECT_EQ(client->outOfOrder, 0);
      EXPECT_EQ(client->nextEnter, kRequests);
      EXPECT_EQ(client->nextEnd, kRequests + 1);
      EXPECT_TRUE(client->net.IsConnected());
    }
    for (auto& client : clients) client->net.Close();
  }
  EXPECT_TRUE(NetTest::WaitUntil([] { return NetworkThreads() == 0; })) << NetworkThreads();
  // Every receive buffer went back to its pool; sent packets were recycled within the cap.
  EXPECT_EQ(Networks::StreamBufferPool::streamCount(), kClients);
  EXPECT_LE(Networks::StreamBufferPool::bufferCount(), Networks::StreamBufferPool::BUFFER_POOL_SIZE + 1);
  EXPECT_EQ(console.Count(LogChannel::Error), 0);
  Networks::StreamBufferPool::Clear();
}

}  // namespace
