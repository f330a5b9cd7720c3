/*
 * Joins the transport to the application's callbacks. Requests are framed and handed to the
 * transport at once, while ParseResult parks replies and result codes in two queues that Update
 * empties; Update also passes on connection events, starts due reconnections and expires overdue
 * requests. The callback tables and settings share one lock, while each queue and the reconnection
 * state have their own. Callbacks run from copies or shared entries after the lock is released.
 * mQueuedBytes spans both queues: what Reserve adds on entry is subtracted on the way out.
 */
#include "framework/net/NetManager.h"

#include <chrono>
#include <exception>
#include <iterator>

#include "framework/net/Backoff.h"
#include "framework/net/MessageTypes.h"
#include "framework/net/NetException.h"
#include "framework/net/SOCKET_ERROR.h"
#include "framework/net/PacketFactory.h"
#include "framework/net/ThreadName.h"
#include "platform/console/Console.h"

namespace Networks {
namespace {

constexpr std::chrono::milliseconds kUpdateInterval{8};
// Receive-queue cost of a result code, and of a reply beside its body.
constexpr std::size_t kCodeCost = 16;
constexpr std::size_t kReplyCost = sizeof(ReceivePacket);

// Worked out once when a reply is queued and again when it is taken out, so the body must keep its
// size in between or mQueuedBytes drifts.
std::size_t CostOf(const ReceivePacket& packet) { return kReplyCost + packet.body.value().size(); }

// The manager whose update thread is the calling thread, if any.
thread_local const NetManager* tUpdating = nullptr;

}  // namespace

NetManager& NetManager::Instance() {
  // Never destroyed: worker threads may still report while the process exits.
  static NetManager* _inst = new NetManager();
  return *_inst;
}

NetManager::NetManager() = default;

NetManager::~NetManager() {
  // The update thread ends first because Update uses the transport; mTCP is cleared before the
  // object it points to is destroyed.
  StopUpdateThread();
  mTCP = nullptr;
  mTransport.reset();
}

void NetManager::SetSettings(const NetSettings& settings) {
  {
    std::lock_guard lock(mTableLock);
    mSettings = settings;
  }
  mMaxQueuedBytes = settings.maxReceiveQueueBytes;
  // Before the first Connect there is no transport to tell; Connect passes the stored values on
  // itself.
  if (NetworkTCP* tcp = mTCP.load()) {
    tcp->SetMaxSendQueueBytes(settings.maxSendQueueBytes);
    tcp->SetConnectTimeout(settings.connectTimeout);
  }
}

NetSettings NetManager::Settings() const {
  std::lock_guard lock(mTableLock);
  return mSettings;
}

NetworkTCP& NetManager::EnsureTransport() {
  // Under a lock: two threads connecting at once make one transport.
  std::lock_guard lock(mTransportLock);
  if (mTransport) return *mTransport;
  mTransport = std::make_unique<NetworkTCP>(
      maxBytesOnceSent, maxReceiveBuffer,
      [this](Result&& result, std::uint8_t format, std::int32_t stat, std::int32_t seq, std::int32_t cmd,
             std::uint8_t moudle) { ParseResult(std::move(result), format, stat, seq, cmd, moudle); });
  // The reconnection state is settled before the callbacks run, so a callback that calls Close
  // also calls off the attempt just scheduled.
  mTransport->SetOnConnect([this](NetworkBase* sender, std::int32_t result, const std::string& msg) {
    OnConnectionEvent(false, result);
    Forward(&NetManager::OnConnect, sender, result, msg);
  });
  mTransport->SetOnClosed([this](NetworkBase* sender, std::int32_t result, const std::string& msg) {
    OnConnectionEvent(true, result);
    Forward(&NetManager::OnClosed, sender, result, msg);
  });
  // Published last, with the handlers in place, so a thread reading mTCP without the lock finds a
  // finished transport.
  mTCP = mTransport.get();
  return *mTransport;
}

void NetManager::Connect(const std::string& IP, std::int32_t port) {
  NetworkTCP* tcp = &EnsureTransport();
  const NetSettings settings = Settings();
  tcp->SetMaxSendQueueBytes(settings.maxSendQueueBytes);
  tcp->SetConnectTimeout(settings.connectTimeout);
  {
    // Set before the transport starts, so its events find a first connect rather than a
    // reconnection, with no failures counted.
    std::lock_guard lock(mReconnectLock);
    mWantConnection = true;
    mReconnecting = false;
    mFailedAttempts = 0;
    mReconnectAt.reset();
    mReconnectPlanned = false;
  }
  tcp->SetHostPort(IP, port);
  tcp->Connect();
}

void NetManager::Close() {
  {
    // Cleared before the transport closes: a closed event that follows finds mWantConnection false
    // and schedules nothing.
    std::lock_guard lock(mReconnectLock);
    mWantConnection = false;
    mReconnecting = false;
    mReconnectAt.reset();
    mReconnectPlanned = false;
  }
  if (NetworkTCP* tcp = mTCP.load()) tcp->Close();
}

void NetManager::OnConnectionEvent(bool closed, std::int32_t result) {
  std::lock_guard lock(mReconnectLock);
  if (!closed && result == SOCKET_ERROR::NORMAL) {
    mReconnecting = false;
    mFailedAttempts = 0;
    return;
  }
  // An attempt already planned keeps its time; a further event neither moves it nor counts as
  // another failure.
  if (!mWantConnection || mReconnectAt || result == SOCKET_ERROR::ERROR_5) return;
  // A lost connection starts a reconnection; a failed connect continues one
  // (a failed first connect is the caller's to handle).
  if (closed || mReconnecting) ScheduleReconnect();
}

// Called with mReconnectLock held, and takes mTableLock inside it. Code that took the two in the
// opposite order could deadlock.
void NetManager::ScheduleReconnect() {
  NetSettings settings;
  {
    std::lock_guard lock(mTableLock);
    settings = mSettings;
  }
  if (!settings.reconnect) return;
  // The first schedule after a lost connection leaves the count at 0; each failed reconnection
  // then adds one. With reconnectAttempts 3, the third failure makes the count 3 and gives up.
  // With 0 there is no limit.
  if (mReconnecting && ++mFailedAttempts >= settings.reconnectAttempts && settings.reconnectAttempts > 0) {
    mReconnecting = false;
    return;
  }
  const double random = std::uniform_real_distribution<double>(0.0, 1.0)(mRandom);
  mReconnectAt = std::chrono::steady_clock::now() + Backoff::Delay(mFailedAttempts, settings, random);
  mReconnectPlanned = true;
}

void NetManager::ReconnectIfDue() {
  if (!mReconnectPlanned.load()) return;
  {
    std::lock_guard lock(mReconnectLock);
    // Looked at again under the lock, since Close or Connect may have called the attempt off after
    // the unlocked check.
    if (!mReconnectAt || std::chrono::steady_clock::now() < *mReconnectAt) return;
    mReconnectAt.reset();
    mReconnectPlanned = false;
    mReconnecting = true;
  }
  if (NetworkTCP* tcp = mTCP.load()) tcp->Reconnect();
}

bool NetManager::IsConnected() const {
  const NetworkTCP* tcp = mTCP.load();
  return tcp != nullptr && tcp->IsConnect();
}

void NetManager::Forward(ConnectionActions NetManager::*actions, NetworkBase* sender, std::int32_t result,
                         const std::string& msg) {
  // Called from a copy with the lock released, so a callback may add or remove callbacks without
  // deadlocking on mTableLock.
  ConnectionActions current;
  {
    std::lock_guard lock(mTableLock);
    current = this->*actions;
  }
  current(sender, result, msg);
}

std::uint32_t NetManager::AddOnConnectAction(ConnectionCallback callback) {
  std::lock_guard lock(mTableLock);
  return OnConnect.Add(std::move(callback));
}

bool NetManager::RemoveOnConnectAction(std::uint32_t id) {
  std::lock_guard lock(mTableLock);
  return OnConnect.Remove(id);
}

std::uint32_t NetManager::AddOnClosedAction(ConnectionCallback callback) {
  std::lock_guard lock(mTableLock);
  return OnClosed.Add(std::move(callback));
}

bool NetManager::RemoveOnClosedAction(std::uint32_t id) {
  std::lock_guard lock(mTableLock);
  return OnClosed.Remove(id);
}

std::uint32_t NetManager::AddResultAction(ResultCallback callback) {
  std::lock_guard lock(mTableLock);
  return ResultCodeAction.Add(std::move(callback));
}

bool NetManager::RemoveResultAction(std::uint32_t id) {
  std::lock_guard lock(mTableLock);
  return ResultCodeAction.Remove(id);
}

void NetManager::SendMessage(const Packet& packet) {
  if (packet.body == nullptr) return;
  Queue(packet);
}

std::uint32_t NetManager::SendAndRegister(const Packet& packet, const google::protobuf::Descriptor* type,
                                          ReplyCallback callback) {
  if (packet.body == nullptr) return 0;
  // Registered before the packet is queued, so the reply cannot come first.
  std::uint32_t id = 0;
  {
    std::lock_guard lock(mTableLock);
    id = callbackCache.Add(type, std::move(callback));
    // With a time-out of 0 the callback waits without limit and no deadline is recorded.
    if (mSettings.replyTimeout.count() > 0) {
      mPending.push_back({std::chrono::steady_clock::now() + mSettings.replyTimeout, type, id});
      mPendingCount = mPending.size();
    }
  }
  Queue(packet);
  return id;
}

void NetManager::Queue(const Packet& packet) {
  NetworkTCP* tcp = mTCP.load();
  // Before the first Connect the packet is dropped. A callback that SendAndRegister added for it
  // stays until a matching reply, its removal or its time-out.
  if (tcp == nullptr) return;
  tcp->SendMessage(PacketFactory::GetPacket(*packet.body, packet));
}

std::uint32_t NetManager::AddListener(const google::protobuf::Descriptor* type, ReplyCallback callback) {
  std::lock_guard lock(mTableLock);
  return callbackCache.Add(type, std::move(callback));
}

bool NetManager::RemoveListener(const google::protobuf::Descriptor* type, std::uint32_t id) {
  std::lock_guard lock(mTableLock);
  return callbackCache.Remove(type, id);
}

std::uint32_t NetManager::AddPersistentListener(const google::protobuf::Descriptor* type,
                                                ReplyCallback callback) {
  std::lock_guard lock(mTableLock);
  return listenCallback.Add(type, std::move(callback));
}

bool NetManager::RemovePersistentListener(const google::protobuf::Descriptor* type, std::uint32_t id) {
  std::lock_guard lock(mTableLock);
  return listenCallback.Remove(type, id);
}

// Adds first and checks afterwards, so two threads reserving at once cannot both pass on the same
// free room. With a bound of 1000 and 990 bytes queued, a code of 16 would make 1006: its cost is
// taken back and the connection aborted. Callers reserve before they push, so the count covers
// what the queues hold.
void NetManager::Reserve(std::size_t cost) {
  const std::size_t before = mQueuedBytes.fetch_add(cost);
  if (before + cost <= mMaxQueuedBytes.load()) return;
  mQueuedBytes -= cost;
  const std::string msg = "receive queue full: " + std::to_string(before) +
                          " bytes of replies wait for the pump and one of " + std::to_string(cost) +
                          " does not fit (the bound is " + std::to_string(mMaxQueuedBytes.load()) + ")";
  // The abort must not rely on the exception: ExpireReplies catches it on the pump, where it would
  // end nothing.
  if (NetworkTCP* tcp = mTCP.load()) tcp->Abort(msg);
  throw ConnectionFailure(msg);
}

void NetManager::QueueResultCode(std::int32_t code) {
  Reserve(kCodeCost);
  std::lock_guard lock(mResultLock);
  resultCodeQueue.push_back(code);
  mQueuedCodes = resultCodeQueue.size();
}

void NetManager::ParseResult(Result&& result, std::uint8_t format, std::int32_t stat, std::int32_t seq,
                             std::int32_t cmd, std::uint8_t moudle) {
  // A non-zero code wins over content, which is then dropped; code 0 without content is queued as
  // a plain code 0.
  if (result.code() != 0 || !result.has_content()) return QueueResultCode(result.code());
  ReceivePacket packet;
  packet.format = format;
  packet.state = stat;
  packet.sequence = seq;
  packet.command = cmd;
  packet.module = moudle;
  // Resolved before the next line moves the content, and with it the type URL, away. An unknown
  // type gives null, and DispatchReplies passes over such a reply.
  packet.type = MessageTypes::Resolve(result.content());
  packet.body = std::move(*result.mutable_content());
  Reserve(CostOf(packet));
  std::lock_guard lock(mReceiveLock);
  receivePacketQueue.push_back(std::move(packet));
  mQueuedReplies = receivePacketQueue.size();
}

void NetManager::Update() {
  NetworkTCP* tcp = mTCP.load();
  if (tcp == nullptr) return;
  // Sampled before the events go out, so replies already queued are still delivered in this pump
  // if the connection is lost during UpdateNetwork.
  const bool connected = tcp->IsConnect();
  // Events go out in every state, so a failed connect or a lost connection
  // is heard at once; replies and codes wait for a connected pump.
  tcp->UpdateNetwork();
  ReconnectIfDue();
  ExpireReplies();
  if (!connected) return;
  DispatchReplies();
  DeliverResultCode();
}

void NetManager::DispatchReplies() {
  if (mQueuedReplies.load() == 0) return;
  std::vector<ReceivePacket> batch;
  {
    std::lock_guard lock(mReceiveLock);
    batch.swap(receivePacketQueue);
    mQueuedReplies = 0;
  }
  std::size_t cost = 0;
  for (const ReceivePacket& packet : batch) cost += CostOf(packet);
  // The whole batch is released before its callbacks run, so the receive thread can use that room
  // while they work.
  mQueuedBytes -= cost;
  // Replies arriving meanwhile wait for the next pump, so a busy stream cannot
  // keep one pump going forever.
  auto next = batch.begin();
  try {
    for (; next != batch.end(); ++next) {
      if (next->type != nullptr) Dispatch(*next);
    }
  } catch (...) {
    // The failing reply is consumed; the rest go back to the front.
    for (auto rest = next + 1; rest != batch.end(); ++rest) mQueuedBytes += CostOf(*rest);
    std::lock_guard lock(mReceiveLock);
    // If the second of three replies throws, the third goes back ahead of those that arrived
    // meanwhile, which keeps the order. Its cost was added back without Reserve, so the total may
    // pass the bound for a while, but no waiting reply is refused.
    receivePacketQueue.insert(receivePacketQueue.begin(), std::make_move_iterator(next + 1),
                              std::make_move_iterator(batch.end()));
    mQueuedReplies = receivePacketQueue.size();
    throw;
  }
}

void NetManager::Dispatch(const ReceivePacket& packet) {
  // The shared entry keeps the registrations alive while they are called without the lock, even if
  // the table changes meanwhile.
  std::shared_ptr<const ReplyTable::Entry> once;
  {
    std::lock_guard lock(mTableLock);
    once = callbackCache.Find(packet.type);
  }
  if (once != nullptr) {
    for (const auto& registration : *once) registration.callback(packet);
    // Only the callbacks just called are consumed: one registered by them
    // (a follow-up request of the same type) waits for the next reply.
    std::lock_guard lock(mTableLock);
    callbackCache.Consume(packet.type, *once);
  }
  // Looked up after the one-time callbacks have run, so a persistent listener that one of them
  // adds for this type already gets this reply.
  std::shared_ptr<const ReplyTable::Entry> always;
  {
    std::lock_guard lock(mTableLock);
    always = listenCallback.Find(packet.type);
  }
  if (always != nullptr) {
    for (const auto& registration : *always) registration.callback(packet);
  }
}

void NetManager::DeliverResultCode() {
  if (mQueuedCodes.load() == 0) return;
  Multicast<std::int32_t> action;
  {
    std::lock_guard lock(mTableLock);
    action = ResultCodeAction;
  }
  // With no callback registered the code stays queued, and its bytes stay reserved, until there is
  // one.
  if (!action) return;
  std::int32_t code = 0;
  {
    std::lock_guard lock(mResultLock);
    if (resultCodeQueue.empty()) return;
    code = resultCodeQueue.front();
    resultCodeQueue.pop_front();
    mQueuedCodes = resultCodeQueue.size();
  }
  mQueuedBytes -= kCodeCost;
  action(code);
}

void NetManager::ExpireReplies() {
  // The clock is read only while some request waits for its reply.
  if (mPendingCount.load() == 0) return;
  // Gathered under mTableLock and queued after its release. A time-out then travels like a
  // server's code, and reaches the result callbacks through DeliverResultCode.
  std::vector<std::int32_t> expired;
  {
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mTableLock);
    // With a time-out of 5 s and requests sent at 0 s and 2 s, a pump at 6 s expires the first and
    // leaves the second until 7 s.
    while (!mPending.empty() && mPending.front().deadline <= now) {
      // A callback already consumed by its reply, or removed, is simply forgotten.
      if (callbackCache.Remove(mPending.front().type, mPending.front().id)) {
        expired.push_back(RESULT_CODE::REPLY_TIMEOUT);
      }
      mPending.pop_front();
    }
    mPendingCount = mPending.size();
  }
  for (const std::int32_t code : expired) {
    try {
      QueueResultCode(code);
    } catch (const ConnectionFailure&) {
      // The full queue has ended the connection; the code is lost with it.
    }
  }
}

bool NetManager::OnUpdateThread() const { return tUpdating == this; }

void NetManager::StartUpdateThread() {
  if (OnUpdateThread()) {
    // Stopped and restarted from a callback of its own: it simply goes on.
    threadUpdate = true;
    return;
  }
  // The exchange lets one of several simultaneous callers go on to start the thread.
  if (threadUpdate.exchange(true)) return;
  // Collects a thread that was stopped from its own callback and so never joined; assigning over a
  // joinable std::thread would terminate the process.
  if (mUpdateThread.joinable()) mUpdateThread.join();
  mUpdateThread = std::thread(&NetManager::UpdateThreadLoop, this);
}

void NetManager::StopUpdateThread() {
  threadUpdate = false;
  // A thread cannot join itself. The loop ends once the running Update returns, and the join is
  // left to a later start or stop from another thread, the destructor's included.
  if (OnUpdateThread()) return;
  if (mUpdateThread.joinable()) mUpdateThread.join();
}

void NetManager::UpdateThreadLoop() {
  NameThisThread(kUpdateThreadName);
  tUpdating = this;
  while (threadUpdate.load()) {
    std::this_thread::sleep_for(kUpdateInterval);
    // Checked again after the sleep, so a stop that came during it is not followed by one more
    // pump.
    if (!threadUpdate.load()) break;
    try {
      Update();
    } catch (const std::exception& e) {
      Console::Error(std::string("NetManager update err : ") + e.what());
    } catch (...) {
      Console::Error("NetManager update err : unknown exception");
    }
  }
  tUpdating = nullptr;
}

}  // namespace Networks
