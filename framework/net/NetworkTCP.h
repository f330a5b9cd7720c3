#pragma once
// The TCP transport: an asynchronous connect on a worker thread, a receive
// thread that cuts the byte stream into packets and hands each body, parsed
// as a Result, to the result handler, and a send thread fed through a packet
// queue and a semaphore.

#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "framework/net/MessageQueue.h"
#include "framework/net/NetworkBase.h"
#include "framework/net/PacketFraming.h"
#include "framework/net/Semaphore.h"
#include "result.pb.h"

namespace Networks {

class NetworkTCP : public NetworkBase {
 public:
  // Receives every parsed packet on the receive thread: (result, format,
  // state, sequence, command, module). The network manager's ParseResult.
  using ResultHandler = std::function<void(Result&& result, std::uint8_t format, std::int32_t stat,
                                           std::int32_t seq, std::int32_t cmd, std::uint8_t moudle)>;

  NetworkTCP(std::int32_t maxBytesOnceSent, std::int32_t maxReceiveBuffer, ResultHandler resultHandler);
  ~NetworkTCP() override;

  // Empties the send queue, then closes.
  void Dispose() override;
  // Any thread: queues the packet and wakes the send thread. A packet that
  // would take the queue past its bound is dropped and, while connected,
  // ends the connection (Abort, "send queue full: ...").
  void SendMessage(Bytes msgObj) override;

  // Bytes the send queue may hold (besides the batch being written).
  void SetMaxSendQueueBytes(std::size_t bytes) { mMaxSendQueueBytes = bytes; }
  [[nodiscard]] std::size_t SendQueueBytes() const { return mSendMsgQueue.QueuedBytes(); }
  // Later connect attempts fail with "connect timed out" after timeout; 0 waits
  // as long as the system does.
  void SetConnectTimeout(std::chrono::milliseconds timeout) { mConnectTimeout = timeout; }
  // Packets whose body is no Result are written to the console and dropped;
  // a total size below the message head and trailer loses the framing and
  // throws, which ends the connection.
  void DoReceive(StreamBuffer& streamBuffer, std::int32_t& bufferCurLen) override;

 protected:
  void DoConnect() override;
  void DoClose() override;
  void StartAllThread() override;
  void StopAllThread() override;

 private:
  void ConnectThread(std::string host, std::int32_t port, int family);
  void SendThread();
  void SendLoop();
  void SendBatch(std::vector<Bytes>& workList);
  void DeliverPacket(const FramedPacket& packet);

  std::thread mSendThread;
  std::atomic<bool> mSendWork{false};
  Semaphore mSendSemaphore;
  MessageQueue mSendMsgQueue{10};

  ResultHandler mResultHandler;
  std::atomic<std::size_t> mMaxSendQueueBytes{SIZE_MAX};
  std::atomic<bool> mSendFullReported{false};
  std::atomic<std::chrono::milliseconds> mConnectTimeout{std::chrono::milliseconds(0)};
  int mIPType = AF_INET;
  // The system worker of the asynchronous connect, and the eventfd that
  // cancels it when Close comes first.
  std::thread mConnectThread;
  int mConnectCancel = -1;
};

}  // namespace Networks
