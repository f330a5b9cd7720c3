#pragma once
// The application's entry point to the game server: owns the TCP transport,
// sends requests as packets, and hands replies (matched by message type),
// server result codes and connection events to callbacks when pumped.
//
// Threads: the receive thread only queues (ParseResult); the pump (Update)
// runs on the application's frame loop or on the update thread and calls
// every callback there, with no lock held. Registration may happen on any
// thread: the tables share one lock.
//
// With the update thread (StartUpdateThread) the callbacks run on that
// thread, not the main one: they must not touch scene objects, pools, delays
// or scenes, whose entry points check for the main thread in debug and
// sanitizer builds and fail naming the call. Games that act on replies in
// scene objects pump from the frame instead (Update once per frame), or
// hand the reply over to the main thread themselves.

#include <google/protobuf/descriptor.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <random>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "framework/net/NetSettings.h"
#include "framework/net/NetworkTCP.h"
#include "framework/net/Packet.h"
#include "framework/net/ReplyTable.h"
#include "platform/util/Multicast.h"
#include "result.pb.h"

namespace Networks {

class NetManager {
 public:
  using ReplyCallback = ReplyTable::Callback;
  using ConnectionActions = Multicast<NetworkBase*, std::int32_t, const std::string&>;
  using ConnectionCallback = ConnectionActions::Callback;
  using ResultCallback = std::function<void(std::int32_t)>;

  // Transport sizes.
  static constexpr std::int32_t maxBytesOnceSent = 102400;
  static constexpr std::int32_t maxReceiveBuffer = 524288;

  // The process's manager, created on first use. Other instances (tests,
  // tools talking to several servers) are independent of it.
  static NetManager& Instance();

  NetManager();
  // Stops the update thread and disposes the transport.
  ~NetManager();
  NetManager(const NetManager&) = delete;
  NetManager& operator=(const NetManager&) = delete;

  // Bounds, time-outs and reconnection (see NetSettings). Any thread; the
  // transport takes the new values at once, a reply time-out applies to
  // requests sent afterwards.
  void SetSettings(const NetSettings& settings);
  [[nodiscard]] NetSettings Settings() const;

  // Creates the transport on first use and starts connecting to IP (a host
  // name or an IPv4 or IPv6 address); any current connection is closed first.
  void Connect(const std::string& IP, std::int32_t port);
  // Closes the connection; a pending reconnection is called off. With
  // reconnection on, a due attempt runs inside Update: call Connect and
  // Close on the pump's thread then.
  void Close();
  [[nodiscard]] bool IsConnected() const;
  // The transport, or null before the first Connect.
  [[nodiscard]] NetworkTCP* Transport() const { return mTCP.load(); }

  std::uint32_t AddOnConnectAction(ConnectionCallback callback);
  bool RemoveOnConnectAction(std::uint32_t id);
  std::uint32_t AddOnClosedAction(ConnectionCallback callback);
  bool RemoveOnClosedAction(std::uint32_t id);
  std::uint32_t AddResultAction(ResultCallback callback);
  bool RemoveResultAction(std::uint32_t id);

  // Serialises, frames and queues packet.body; nothing without a body or a
  // transport.
  void SendMessage(const Packet& packet);
  // Registers recvCallback for the next reply of type T, then sends. Returns
  // the registration id, or 0 when there is no body (nothing is registered).
  template <class T>
  std::uint32_t SendMessage(const Packet& packet, ReplyCallback recvCallback) {
    return SendAndRegister(packet, T::descriptor(), std::move(recvCallback));
  }

  // The reply table: a callback is called once, by the next reply of its type.
  std::uint32_t AddListener(const google::protobuf::Descriptor* type, ReplyCallback callback);
  template <class T>
  std::uint32_t AddListener(ReplyCallback callback) {
    return AddListener(T::descriptor(), std::move(callback));
  }
  bool RemoveListener(const google::protobuf::Descriptor* type, std::uint32_t id);
  template <class T>
  bool RemoveListener(std::uint32_t id) {
    return RemoveListener(T::descriptor(), id);
  }

  // The listen table: called for every reply of its type until removed
  // (messages the server pushes unasked, such as LevelInfoRes).
  std::uint32_t AddPersistentListener(const google::protobuf::Descriptor* type, ReplyCallback callback);
  template <class T>
  std::uint32_t AddPersistentListener(ReplyCallback callback) {
    return AddPersistentListener(T::descriptor(), std::move(callback));
  }
  bool RemovePersistentListener(const google::protobuf::Descriptor* type, std::uint32_t id);

  // Receive thread: queues a reply (code 0 with content) or a result code.
  // When the queue would pass NetSettings::maxReceiveQueueBytes the
  // connection is aborted and ConnectionFailure thrown, which ends the
  // receive thread's work.
  void ParseResult(Result&& result, std::uint8_t format, std::int32_t stat, std::int32_t seq,
                   std::int32_t cmd, std::uint8_t moudle);

  // The pump: connection events, due reconnection and reply time-outs
  // always; while connected, every queued reply and then one result code. A
  // reply callback's exception reaches the caller.
  void Update();

  // Bytes of the replies and result codes waiting for the pump.
  [[nodiscard]] std::size_t QueuedReceiveBytes() const { return mQueuedBytes.load(); }

  // A thread that pumps every 8 ms; a callback's exception is written to the
  // console and the thread goes on. Stop waits for it unless called from it.
  void StartUpdateThread();
  void StopUpdateThread();
  [[nodiscard]] bool ThreadUpdate() const { return threadUpdate.load(); }

 private:
  std::uint32_t SendAndRegister(const Packet& packet, const google::protobuf::Descriptor* type,
                                ReplyCallback callback);
  void Queue(const Packet& packet);
  void DispatchReplies();
  void Dispatch(const ReceivePacket& packet);
  void DeliverResultCode();
  void UpdateThreadLoop();
  [[nodiscard]] bool OnUpdateThread() const;
  NetworkTCP& EnsureTransport();
  void Forward(ConnectionActions NetManager::*actions, NetworkBase* sender, std::int32_t result,
               const std::string& msg);
  // Reserves cost bytes of the receive queue, or aborts the connection.
  void Reserve(std::size_t cost);
  void QueueResultCode(std::int32_t code);
  void ExpireReplies();
  // Reconnection, on the pump's thread: schedules after a lost connection or
  // a failed attempt, and starts the attempt when it is due.
  void OnConnectionEvent(bool closed, std::int32_t result);
  void ScheduleReconnect();
  void ReconnectIfDue();

  struct PendingReply {
    std::chrono::steady_clock::time_point deadline;
    const google::protobuf::Descriptor* type;
    std::uint32_t id;
  };

  // The transport, made by the first Connect; mTCP publishes it to the other
  // threads without a lock once it is made.
  std::unique_ptr<NetworkTCP> mTransport;
  std::atomic<NetworkTCP*> mTCP{nullptr};
  std::mutex mTransportLock;
  ConnectionActions OnConnect;
  ConnectionActions OnClosed;
  Multicast<std::int32_t> ResultCodeAction;
  std::atomic<bool> threadUpdate{false};
  ReplyTable callbackCache;
  ReplyTable listenCallback;
  std::vector<ReceivePacket> receivePacketQueue;  // guarded by mReceiveLock
  std::deque<std::int32_t> resultCodeQueue;       // guarded by mResultLock
  // The lengths of the two queues and of mPending, written under their locks:
  // the pump looks at them first and takes no lock while nothing waits.
  std::atomic<std::size_t> mQueuedReplies{0};
  std::atomic<std::size_t> mQueuedCodes{0};
  std::atomic<std::size_t> mPendingCount{0};
  std::atomic<std::size_t> mQueuedBytes{0};
  std::atomic<std::size_t> mMaxQueuedBytes{NetSettings{}.maxReceiveQueueBytes};
  NetSettings mSettings;               // guarded by mTableLock
  std::deque<PendingReply> mPending;   // guarded by mTableLock, by deadline

  // Reconnection state, guarded by mReconnectLock.
  std::mutex mReconnectLock;
  bool mWantConnection = false;  // Connect called and no Close since
  bool mReconnecting = false;    // the current attempt is a reconnection
  std::int32_t mFailedAttempts = 0;
  std::optional<std::chrono::steady_clock::time_point> mReconnectAt;
  // mReconnectAt is set: read by the pump without the lock.
  std::atomic<bool> mReconnectPlanned{false};
  std::minstd_rand mRandom{std::random_device{}()};

  // Guards the two tables and the three multicasts.
  mutable std::mutex mTableLock;
  std::mutex mReceiveLock;
  std::mutex mResultLock;
  std::thread mUpdateThread;
};

}  // namespace Networks
