#include "app/qv-load/FrameworkLoad.h"

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "framework/net/NetManager.h"
#include "framework/net/SOCKET_ERROR.h"
#include "level_end_battle_res.pb.h"
#include "level_enter_res.pb.h"

namespace Load {
namespace {

using Networks::NetManager;
using Networks::ReceivePacket;

// One client. Its callbacks run on its manager's update thread, the only
// thread that touches the log until that thread is stopped.
class FrameworkClient {
 public:
  FrameworkClient(const LoadOptions& options, ClientLog& log) : mOptions(options), mLog(log) {
    mNet.AddOnConnectAction([this](Networks::NetworkBase*, std::int32_t result, const std::string& msg) {
      if (result != SOCKET_ERROR::NORMAL) return Fail("connect: " + msg);
      SendMore();
    });
    mNet.AddOnClosedAction([this](Networks::NetworkBase*, std::int32_t, const std::string& msg) {
      if (!mDone) Fail("connection lost: " + msg);
    });
    mNet.AddResultAction([this](std::int32_t code) {
      ++mReplies;
      mLog.Error("result code " + std::to_string(code));
      SendMore();
    });
    // Each type's replies come in the order of their requests: even
    // sequences are answered by LevelEnterRes, odd ones by LevelEndBattleRes.
    mNet.AddPersistentListener<LevelEnterRes>([this](const ReceivePacket& p) { Take(p, mNextEnter); });
    mNet.AddPersistentListener<LevelEndBattleRes>([this](const ReceivePacket& p) { Take(p, mNextEnd); });
  }

  void Start() {
    mNet.Connect(mOptions.host, mOptions.port);
    mNet.StartUpdateThread();
  }

  void Stop() {
    mNet.StopUpdateThread();
    mNet.Close();
  }

  [[nodiscard]] bool done() const { return mDone.load(); }

 private:
  void Take(const ReceivePacket& packet, std::int32_t& next) {
    mLog.Replied(packet.sequence, next, true, "");
    next += 2;
    ++mReplies;
    SendMore();
  }

  void SendMore() {
    while (mNextSend < mOptions.requests && mNextSend - mReplies < mOptions.pipeline) {
      mLog.Sent(mNextSend);
      mNet.SendMessage(Request(mNextSend++, mOptions.levels));
    }
    if (mReplies == mOptions.requests) mDone = true;
  }

  void Fail(const std::string& what) {
    mLog.Error(what);
    mDone = true;
  }

  const LoadOptions& mOptions;
  ClientLog& mLog;
  NetManager mNet;
  std::atomic<bool> mDone{false};
  std::int32_t mNextSend = 0;
  std::int32_t mReplies = 0;
  std::int32_t mNextEnter = 0;
  std::int32_t mNextEnd = 1;
};

// Threads of this process whose name starts with "qv-net-": the network's.
std::size_t NetworkThreads() {
  std::size_t count = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream comm(task.path() / "comm");
    std::string name;
    std::getline(comm, name);
    count += name.rfind("qv-net-", 0) == 0 ? 1 : 0;
  }
  return count;
}

}  // namespace

std::vector<std::unique_ptr<ClientLog>> RunFramework(const LoadOptions& options) {
  std::vector<std::unique_ptr<ClientLog>> logs;
  std::vector<std::unique_ptr<FrameworkClient>> clients;
  for (std::int32_t i = 0; i < options.clients; ++i) {
    logs.push_back(std::make_unique<ClientLog>(options.requests));
    clients.push_back(std::make_unique<FrameworkClient>(options, *logs.back()));
    clients.back()->Start();
  }
  const auto deadline = Clock::now() + options.timeout;
  for (const auto& client : clients) {
    while (!client->done() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Per client a receive, a send and an update thread; none once closed.
  std::printf("network_threads_during %zu\n", NetworkThreads());
  for (const auto& client : clients) client->Stop();
  clients.clear();
  std::printf("network_threads_after %zu\n", NetworkThreads());
  return logs;
}

}  // namespace Load
