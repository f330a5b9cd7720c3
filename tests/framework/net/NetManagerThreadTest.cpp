// Reply callbacks on the network manager's update thread meet the main-thread
// check when they touch the scene; pumped from the frame, the same callback
// may.

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "framework/net/NetManager.h"
#include "level_enter_req.pb.h"
#include "level_enter_res.pb.h"
#include "platform/base/MainThread.h"
#include "platform/core/GameObject.h"
#include "tests/framework/net/LoopbackPeer.h"
#include "tests/framework/net/NetTestSupport.h"
#include "tests/support/AssertTrap.h"
#include "tests/support/TestRuntime.h"

using Networks::NetManager;

namespace {

// Builds one level request and its reply, then checks from which thread a reply callback may
// create a scene object. The shared helper connects, sends and answers, while each test decides
// who pumps the manager, its update thread or the test itself, and afterwards looks the object up
// by name. The atomic call count tells the test that the callback ran.
Networks::Packet EnterRequest() {
  LevelEnterReq request;
  request.set_level_id(1);
  Networks::Packet packet;
  packet.body = NetTest::Body(request);
  return packet;
}

Networks::Bytes EnterReply() {
  LevelEnterRes reply;
  reply.set_level_id(1);
  return NetTest::ResultFrame(&reply);
}

class NetManagerThreadTest : public RuntimeTest {
 protected:
  // Connects, sends one request whose callback makes a scene object, answers it.
  void RequestAndAnswer(NetManager& net) {
    net.Connect("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.Accept());
    // Pumps from here only while ThreadUpdate() is false, so with the update thread in use this
    // loop merely waits.
    ASSERT_TRUE(NetTest::WaitUntil([&] {
      if (!net.ThreadUpdate()) net.Update();
      return net.IsConnected();
    }));
    net.SendMessage<LevelEnterRes>(EnterRequest(), [this](const Networks::ReceivePacket&) {
      // Counted before the object is made, so a test waiting for 1 is released even when the
      // creation fails.
      ++called;
      GameObject::Create("from a reply");
    });
    peer.Write(EnterReply());
  }

  NetTest::LoopbackPeer peer;
  std::atomic<int> called{0};
};

#if !defined(NDEBUG) || defined(BASTION_THREAD_CHECKS)
TEST_F(NetManagerThreadTest, ACallbackOnTheUpdateThreadThatTouchesTheSceneFailsNamingTheCall) {
  AssertTrap trap;
  NetManager net;
  net.StartUpdateThread();
  RequestAndAnswer(net);
  ASSERT_TRUE(NetTest::WaitUntil([&] { return called.load() == 1; }));
  // The count shows only that the callback was entered, so the thread is stopped before the scene
  // is searched.
  net.StopUpdateThread();
  net.Close();
  EXPECT_EQ(GameObject::Find("from a reply"), nullptr);
  EXPECT_GE(console.Count(LogChannel::Error, "creating a GameObject is main thread only"), 1);
}
#endif

TEST_F(NetManagerThreadTest, PumpedFromTheFrameTheCallbackMayTouchTheScene) {
  NetManager net;
  RequestAndAnswer(net);
  ASSERT_TRUE(NetTest::WaitUntil([&] {
    net.Update();
    return called.load() == 1;
  }));
  net.Close();
  EXPECT_NE(GameObject::Find("from a reply"), nullptr);
}

}  // namespace
