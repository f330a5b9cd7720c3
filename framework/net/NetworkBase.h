#pragma once
// The abstract transport: connection state, the queue of connection events
// for the owner's thread, the receive thread and its buffer.
//
// Threads: the owner (connect, close, pump), a worker that completes the
// asynchronous connect, the receive thread and, in subclasses, more. Events
// are queued by any of them and handed to the callbacks only by the owner's
// pump (UpdateNetwork), with no lock held.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/net/Bytes.h"
#include "framework/net/MessageQueue.h"
#include "framework/net/NetworkEvent.h"
#include "framework/net/SOCKSTAT.h"
#include "framework/net/StreamBuffer.h"

namespace Networks {

class NetworkBase {
 public:
  using PacketHandler = std::function<void(const Bytes& packet)>;

  NetworkBase(std::int32_t maxBytesOnceSent, std::int32_t maxReceiveBuffer);
  // Subclasses Dispose in their own destructor, while their threads' state
  // still exists.
  virtual ~NetworkBase();
  NetworkBase(const NetworkBase&) = delete;
  NetworkBase& operator=(const NetworkBase&) = delete;

  // Callbacks of connection events. An event is queued only when its callback
  // is set at that moment; setting one may race with the threads, so it takes
  // the event lock.
  void SetOnConnect(NetworkEventHandler handler);
  void SetOnClosed(NetworkEventHandler handler);

  void SetHostPort(const std::string& ip, std::int32_t port);
  // Closes any current connection, then starts a new one.
  void Connect();
  // Connect without the "Disconnected!" event of the old connection, whose
  // end has been reported already: the network manager's reconnection.
  void Reconnect();
  // Closes the connection and stops the threads. After a connect that failed
  // nothing was connected, and only the socket is released, with no event.
  virtual void Close();
  // Any thread, the transport's own included: ends a connected connection
  // with OnClosed(ERROR_4, msg) and shuts its socket down; its threads then
  // stop and report nothing more. Nothing when not connected.
  void Abort(const std::string& msg);
  virtual void Dispose();

  [[nodiscard]] bool IsConnect() const { return mStatus.load() == SOCKSTAT::CONNECTED; }
  [[nodiscard]] SOCKSTAT Status() const { return mStatus.load(); }
  // The current socket descriptor, or -1.
  [[nodiscard]] int ClientSocket() const { return mClientSocket.load(); }

  // Queues a finished packet for sending; the base sends nothing.
  virtual void SendMessage(Bytes msgObj);
  // Cuts packets out of the bufferCurLen buffered bytes and keeps the rest at
  // the start of the buffer (bufferCurLen becomes their number).
  virtual void DoReceive(StreamBuffer& streamBuffer, std::int32_t& bufferCurLen) = 0;

  // The owner's pump: queued raw packets, then connection events.
  virtual void UpdateNetwork();

  void ReportSocketConnected(std::int32_t result, const std::string& msg);
  void ReportSocketClosed(std::int32_t result, const std::string& msg);
  void AddNetworkEvt(NetworkEvent evt);

  // Raw packets for ReceivePkgHandle; no transport of ours fills it.
  PacketHandler ReceivePkgHandle;

 protected:
  // Runs one step of a connect; a failure is reported as OnConnect with
  // ERROR_3 (closed first) or ERROR_4 (anything else), status CLOSED.
  void ReportingConnectFailure(const std::function<void()>& step);
  // Starts the attempt; throws on a failure to start it.
  virtual void DoConnect() = 0;
  // The attempt completed: threads up, status CONNECTED, event queued. Throws
  // SocketClosedException when Close came first.
  virtual void OnConnected();
  virtual void StartAllThread();
  // Waits for the threads: never call it from one of them.
  virtual void StopAllThread();
  // Closes the socket and stops the threads; throws when closing fails.
  virtual void DoClose();

  void UpdatePacket();
  void UpdateEvent();
  // The status goes CONNECTED -> CLOSED; any other state stays.
  void MarkClosedIfConnected();

  NetworkEventHandler OnConnect;
  NetworkEventHandler OnClosed;
  std::vector<NetworkEvent> mNetworkEvtList;
  std::mutex mNetworkEvtLock;
  // mNetworkEvtList is not empty; written under mNetworkEvtLock, read by the
  // pump without it.
  std::atomic<bool> mEventsPending{false};
  const std::int32_t mMaxBytesOnceSent;  // kept for transports that cut packets; TCP sends them whole
  const std::int32_t mMaxReceiveBuffer;
  std::atomic<int> mClientSocket{-1};
  std::string mIp;
  std::int32_t mPort = 0;
  std::atomic<SOCKSTAT> mStatus{SOCKSTAT::CLOSED};
  std::thread mReceiveThread;
  std::atomic<bool> mReceiveWork{false};
  // Set by Abort, which has reported the end already; cleared by a new connect.
  std::atomic<bool> mAborted{false};
  // The last connect attempt failed: there is a socket but no connection.
  std::atomic<bool> mConnectFailed{false};
  std::vector<Bytes> mTempMsgList;
  MessageQueue mReceiveMsgQueue{10};

 private:
  void ReceiveThread();
  void ReceiveLoop(StreamBuffer& buffer);
  // Appends to the event list; the caller holds mNetworkEvtLock.
  void QueueEvent(NetworkEvent evt);
};

}  // namespace Networks
