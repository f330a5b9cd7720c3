/*
 * Runs the life of one connection: status changes, the receive thread and the queue of events for
 * the owner. Connect closes what is left of the old connection and starts DoConnect; the completed
 * attempt enters OnConnected, which starts the threads. The receive thread reads into one buffer,
 * lets DoReceive cut it, and turns whatever exception ends its loop into a closed event. Threads
 * only queue events, under mNetworkEvtLock, and UpdateNetwork later runs the handlers on its
 * caller's thread. Compare-and-exchange on mStatus settles races between completing, aborting and
 * closing.
 */
#include "framework/net/NetworkBase.h"

#include <exception>
#include <memory>

#include "framework/net/NetException.h"
#include "framework/net/SOCKET_ERROR.h"
#include "framework/net/StreamBufferPool.h"
#include "framework/net/TcpSocket.h"
#include "framework/net/ThreadName.h"
#include "platform/console/Console.h"

namespace Networks {
namespace {

constexpr const char* kHandlerFailure = "Got the fucking exception :";

// Called from the initializer list, so the constructor throws before a const capacity below 1 can
// be stored; 1 is the smallest accepted.
std::int32_t CheckedCapacity(std::int32_t maxReceiveBuffer) {
  if (maxReceiveBuffer < 1) throw NetException("expectedSize must > 0!");
  return maxReceiveBuffer;
}

}  // namespace

NetworkBase::NetworkBase(std::int32_t maxBytesOnceSent, std::int32_t maxReceiveBuffer)
    : mMaxBytesOnceSent(maxBytesOnceSent), mMaxReceiveBuffer(CheckedCapacity(maxReceiveBuffer)) {}

NetworkBase::~NetworkBase() = default;

void NetworkBase::SetOnConnect(NetworkEventHandler handler) {
  std::lock_guard lock(mNetworkEvtLock);
  OnConnect = std::move(handler);
}

void NetworkBase::SetOnClosed(NetworkEventHandler handler) {
  std::lock_guard lock(mNetworkEvtLock);
  OnClosed = std::move(handler);
}

void NetworkBase::SetHostPort(const std::string& ip, std::int32_t port) {
  mIp = ip;
  mPort = port;
}

void NetworkBase::Connect() {
  Close();
  // The flags are reset only after Close: it joins the old threads, which still read mAborted, and
  // it reads mConnectFailed itself.
  mAborted = false;
  mConnectFailed = false;
  ReportingConnectFailure([this] { DoConnect(); });
}

void NetworkBase::Reconnect() {
  if (mClientSocket.load() >= 0) {
    mStatus = SOCKSTAT::CLOSED;
    try {
      DoClose();
    } catch (const std::exception& e) {
      // A failed release is only logged, so the new attempt below still starts.
      Console::Error(std::string("can't close the lost connection: ") + e.what());
    }
  }
  mAborted = false;
  mConnectFailed = false;
  ReportingConnectFailure([this] { DoConnect(); });
}

void NetworkBase::Abort(const std::string& msg) {
  SOCKSTAT expected = SOCKSTAT::CONNECTED;
  // Only the caller that moves CONNECTED to CLOSED goes on, so simultaneous aborts queue one event
  // between them.
  if (!mStatus.compare_exchange_strong(expected, SOCKSTAT::CLOSED)) return;
  // Set before the shutdown, because the threads it wakes test this flag before they report.
  // Nothing is joined here, which is why a transport thread may call this; the descriptor stays
  // open until DoClose.
  mAborted = true;
  ReportSocketClosed(SOCKET_ERROR::ERROR_4, msg);
  // Wakes the receive thread from its read and the send thread from a write.
  TcpSocket::Shutdown(mClientSocket.load());
}

void NetworkBase::ReportingConnectFailure(const std::function<void()>& step) {
  try {
    step();
  } catch (const SocketClosedException& e) {
    mStatus = SOCKSTAT::CLOSED;
    // Tells a later Close that there is only a socket to release, with no event.
    mConnectFailed = true;
    ReportSocketConnected(SOCKET_ERROR::ERROR_3, e.what());
  } catch (const std::exception& e) {
    mStatus = SOCKSTAT::CLOSED;
    mConnectFailed = true;
    ReportSocketConnected(SOCKET_ERROR::ERROR_4, e.what());
  }
}

void NetworkBase::Close() {
  if (mClientSocket.load() < 0) return;
  // Read before DoClose, since a pending connect that DoClose cancels sets the flag as it ends.
  // Closing during an attempt therefore queues a failed OnConnect first and "Disconnected!" after
  // it.
  const bool neverConnected = mConnectFailed.load();
  // Set before the shutdown so that the receive thread can tell this close from a network error:
  // its failed read becomes ERROR_3, queued ahead of the ERROR_5 below.
  mStatus = SOCKSTAT::CLOSED;
  if (neverConnected) {
    try {
      DoClose();
    } catch (const std::exception& e) {
      Console::Error(std::string("can't release the socket of a failed connect: ") + e.what());
    }
    return;
  }
  try {
    DoClose();
    ReportSocketClosed(SOCKET_ERROR::ERROR_5, "Disconnected!");
  } catch (const std::exception& e) {
    ReportSocketClosed(SOCKET_ERROR::ERROR_4, e.what());
  }
}

void NetworkBase::Dispose() { Close(); }

void NetworkBase::SendMessage(Bytes msgObj) { StreamBufferPool::RecycleBuffer(std::move(msgObj)); }

void NetworkBase::OnConnected() {
  SOCKSTAT expected = SOCKSTAT::CONNECTING;
  if (!mStatus.compare_exchange_strong(expected, SOCKSTAT::CONNECTED)) {
    throw SocketClosedException("the socket was closed during connect");
  }
  // The status must be CONNECTED by now. A send thread started earlier could use up the semaphore
  // units of waiting packets while it saw no connection, and leave those packets queued.
  StartAllThread();
  ReportSocketConnected(SOCKET_ERROR::NORMAL, "Connect successfully");
}

void NetworkBase::StartAllThread() {
  if (mReceiveThread.joinable()) return;
  mReceiveWork = true;
  mReceiveThread = std::thread(&NetworkBase::ReceiveThread, this);
}

void NetworkBase::StopAllThread() {
  mReceiveMsgQueue.Dispose();
  if (!mReceiveThread.joinable()) return;
  // Clearing the flag does not end a read that is already blocked; the join relies on DoClose
  // having shut the socket down first.
  mReceiveWork = false;
  mReceiveThread.join();
}

void NetworkBase::DoClose() {
  const int fd = mClientSocket.load();
  // Shutting down first wakes a receive thread blocked in its read, and keeps
  // the descriptor (and its number) ours until the threads are gone.
  TcpSocket::Shutdown(fd);
  StopAllThread();
  // Cleared after the join, as the threads read it on every turn, and before the close, so that if
  // closing throws, a later Close finds no socket and does not close the same number twice.
  mClientSocket = -1;
  TcpSocket::Close(fd);
}

void NetworkBase::ReceiveThread() {
  NameThisThread(kReceiveThreadName);
  std::unique_ptr<StreamBuffer> buffer = StreamBufferPool::GetStream(mMaxReceiveBuffer, false, true);
  // ReceiveLoop leaves only by an exception. ERROR_4 stands for general failures, such as a full
  // buffer or bad framing; a closed socket changes it to ERROR_3.
  std::int32_t result = SOCKET_ERROR::ERROR_4;
  std::string msg;
  try {
    ReceiveLoop(*buffer);
  } catch (const SocketClosedException& e) {
    result = SOCKET_ERROR::ERROR_3;
    msg = e.what();
  } catch (const std::exception& e) {
    msg = e.what();
  }
  StreamBufferPool::RecycleStream(std::move(buffer));
  // Closed before the event is queued, so its handler sees the state it reports.
  MarkClosedIfConnected();
  if (!mAborted.load()) ReportSocketClosed(result, msg);
}

void NetworkBase::ReceiveLoop(StreamBuffer& buffer) {
  // Unconsumed bytes at the start of the buffer. They stay below its size before every read,
  // because a read into no space would return 0 and look like the server closing. With a size of
  // 1024 and 100 left over, the next read takes up to 924 bytes at offset 100.
  std::int32_t buffered = 0;
  while (mReceiveWork.load()) {
    const auto space = static_cast<std::size_t>(buffer.size() - buffered);
    std::size_t got = 0;
    try {
      got = TcpSocket::Receive(mClientSocket.load(), buffer.GetBuffer() + buffered, space);
    } catch (const NetException& e) {
      if (!IsConnect()) throw SocketClosedException("the socket was closed during receive");
      throw;
    }
    if (got == 0) {
      // Close shuts the socket down, which also reads as 0 bytes.
      if (!IsConnect()) throw SocketClosedException("the socket was closed during receive");
      throw SocketClosedException("receive from server 0 bytes,closed it");
    }
    buffered += static_cast<std::int32_t>(got);
    DoReceive(buffer, buffered);
    // Tested after the cut, so a packet exactly as large as the buffer still passes. With 1024
    // bytes of space, a packet of 1025 fills it without completing and ends the connection.
    if (buffered == buffer.size()) {
      throw NetException("Receive from sever no enough buff size:" + std::to_string(buffered));
    }
  }
  // Stopped between two reads: reported as the read that the close made fail,
  // so every stop yields the same events whatever the thread was doing.
  throw SocketClosedException("the socket was closed during receive");
}

void NetworkBase::MarkClosedIfConnected() {
  SOCKSTAT expected = SOCKSTAT::CONNECTED;
  mStatus.compare_exchange_strong(expected, SOCKSTAT::CLOSED);
}

void NetworkBase::UpdateNetwork() {
  UpdatePacket();
  UpdateEvent();
}

void NetworkBase::UpdatePacket() {
  if (mReceiveMsgQueue.Empty()) return;
  mReceiveMsgQueue.MoveTo(mTempMsgList);
  // One try covers the batch: if the second of three packets throws, the third is not handed over,
  // yet all three buffers are recycled below.
  try {
    for (const Bytes& packet : mTempMsgList) {
      if (ReceivePkgHandle) ReceivePkgHandle(packet);
    }
  } catch (const std::exception& e) {
    Console::Error(std::string(kHandlerFailure) + e.what());
  }
  for (Bytes& packet : mTempMsgList) StreamBufferPool::RecycleBuffer(std::move(packet));
  mTempMsgList.clear();
}

void NetworkBase::UpdateEvent() {
  if (!mEventsPending.load(std::memory_order_acquire)) return;
  std::vector<NetworkEvent> events;
  {
    std::lock_guard lock(mNetworkEvtLock);
    events.swap(mNetworkEvtList);
    // Cleared under the same lock as the swap, so an event queued concurrently is either in this
    // batch or sets the flag again for the next pump.
    mEventsPending.store(false, std::memory_order_relaxed);
  }
  try {
    // Runs without the lock, so a handler may call Connect, Close or the setters, which take it. A
    // handler that throws drops the later events of this batch.
    for (const NetworkEvent& evt : events) evt.evtHandle(evt.sender, evt.result, evt.msg);
  } catch (const std::exception& e) {
    Console::Error(std::string(kHandlerFailure) + e.what());
  }
}

void NetworkBase::ReportSocketConnected(std::int32_t result, const std::string& msg) {
  std::lock_guard lock(mNetworkEvtLock);
  if (OnConnect) QueueEvent({this, result, msg, OnConnect});
}

void NetworkBase::ReportSocketClosed(std::int32_t result, const std::string& msg) {
  std::lock_guard lock(mNetworkEvtLock);
  if (OnClosed) QueueEvent({this, result, msg, OnClosed});
}

// The event must carry a callable evtHandle: it is not checked here, and an empty one would throw
// in UpdateEvent.
void NetworkBase::AddNetworkEvt(NetworkEvent evt) {
  std::lock_guard lock(mNetworkEvtLock);
  QueueEvent(std::move(evt));
}

void NetworkBase::QueueEvent(NetworkEvent evt) {
  mNetworkEvtList.push_back(std::move(evt));
  // Stored after the append; the release pairs with the acquire load in UpdateEvent.
  mEventsPending.store(true, std::memory_order_release);
}

}  // namespace Networks
