/*
 * Moves packets over TCP with a connect thread, the inherited receive thread and a send thread.
 * DoConnect opens the socket and leaves the waiting to ConnectThread, which calls OnConnected and
 * so starts the other two. Outgoing packets pass from SendMessage through a bounded queue and a
 * semaphore to SendLoop, which writes them in batches. Incoming bytes are cut by DoReceive, and
 * DeliverPacket parses each body and calls the result handler on the receive thread. DoClose must
 * finish the connect thread before it stops the others.
 */
#include "framework/net/NetworkTCP.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstring>
#include <exception>
#include <span>

#include "framework/net/DEF.h"
#include "framework/net/IPv6SupportMidleware.h"
#include "framework/net/MessageParser.h"
#include "framework/net/MessageTypes.h"
#include "framework/net/NetException.h"
#include "framework/net/PacketFactory.h"
#include "framework/net/PacketFraming.h"
#include "framework/net/SOCKET_ERROR.h"
#include "framework/net/StreamBufferPool.h"
#include "framework/net/TcpSocket.h"
#include "framework/net/ThreadName.h"
#include "platform/console/Console.h"
#include "platform/console/StackTrace.h"

namespace Networks {
namespace {

void ReportPacketFailure(const std::string& message) {
  Console::Error("Tcp receive package err : " + message + "\n " + StackTrace::ToString(StackTrace::Current()));
}

}  // namespace

NetworkTCP::NetworkTCP(std::int32_t maxBytesOnceSent, std::int32_t maxReceiveBuffer, ResultHandler resultHandler)
    : NetworkBase(maxBytesOnceSent, maxReceiveBuffer), mResultHandler(std::move(resultHandler)) {
  MessageTypes::Prepare();
  // Non-blocking, so the draining read in DoClose returns at once even when the counter is zero.
  mConnectCancel = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (mConnectCancel < 0) throw NetException(std::string("can't create the connect canceller: ") + std::strerror(errno));
}

NetworkTCP::~NetworkTCP() {
  // Done here and not left to the base destructor, because the threads use this class's members
  // and overrides. The eventfd is closed afterwards, as DoClose and the connect thread still need
  // it.
  Dispose();
  close(mConnectCancel);
}

void NetworkTCP::Dispose() {
  mSendMsgQueue.Dispose();
  NetworkBase::Dispose();
}

void NetworkTCP::DoConnect() {
  std::string newServerIp;
  IPv6SupportMidleware::getIPType(mIp, std::to_string(mPort), newServerIp, mIPType);
  // The replacement is kept in mIp, so later attempts start from it unless SetHostPort sets
  // another.
  if (!newServerIp.empty()) mIp = newServerIp;
  mClientSocket = TcpSocket::Open(mIPType);
  // Socket and status are set before the thread starts: it reads the descriptor, and OnConnected
  // accepts only CONNECTING. Address and port go in as copies, so a later SetHostPort cannot
  // disturb a running attempt. The previous connect thread must be joined by now, since assigning
  // over a joinable std::thread terminates the program.
  mStatus = SOCKSTAT::CONNECTING;
  mConnectThread = std::thread(&NetworkTCP::ConnectThread, this, mIp, mPort, mIPType);
}

void NetworkTCP::ConnectThread(std::string host, std::int32_t port, int family) {
  NameThisThread(kConnectThreadName);
  // A failed attempt is reported like a failed start: OnConnect, status CLOSED.
  ReportingConnectFailure([&] {
    TcpSocket::Connect(mClientSocket.load(), host, port, family, mConnectCancel, mConnectTimeout.load());
    OnConnected();
  });
}

void NetworkTCP::DoClose() {
  // The connect thread goes first because it may be inside OnConnected, starting the receive and
  // send threads; once it is joined, nothing else can start them while they are being stopped.
  if (mConnectThread.joinable()) {
    const std::uint64_t one = 1;
    (void)!write(mConnectCancel, &one, sizeof one);
    mConnectThread.join();
    // If the attempt had already ended, the unit written above is still in the eventfd. Reading it
    // resets the counter to zero; otherwise the next attempt would be cancelled as it began.
    std::uint64_t drained = 0;
    (void)!read(mConnectCancel, &drained, sizeof drained);
  }
  NetworkBase::DoClose();
}

void NetworkTCP::StartAllThread() {
  NetworkBase::StartAllThread();
  if (mSendThread.joinable()) return;
  mSendWork = true;
  mSendThread = std::thread(&NetworkTCP::SendThread, this);
}

void NetworkTCP::StopAllThread() {
  NetworkBase::StopAllThread();
  mSendMsgQueue.Dispose();
  if (!mSendThread.joinable()) return;
  // Cleared before the extra unit is produced, so the thread woken by that unit sees the stop. A
  // write in progress is ended by the socket shutdown in DoClose.
  mSendWork = false;
  mSendSemaphore.ProduceResrouce();
  mSendThread.join();
}

void NetworkTCP::SendMessage(Bytes msgObj) {
  if (!mSendMsgQueue.TryAdd(msgObj, mMaxSendQueueBytes.load())) {
    // Built before the buffer is recycled, because it reads the packet's size.
    const std::string msg = "send queue full: " + std::to_string(mSendMsgQueue.QueuedBytes()) +
                            " bytes wait to be sent and a packet of " + std::to_string(msgObj.size()) +
                            " does not fit (the bound is " + std::to_string(mMaxSendQueueBytes.load()) + ")";
    StreamBufferPool::RecycleBuffer(std::move(msgObj));
    if (IsConnect()) return Abort(msg);
    // Nothing to close: the packet is dropped, said once until there is room again.
    if (!mSendFullReported.exchange(true)) Console::Error(msg + "; packets are dropped");
    return;
  }
  mSendFullReported = false;
  // Produced after the packet is queued. In the other order the thread could wake to an empty
  // queue, sleep again and leave the packet waiting.
  mSendSemaphore.ProduceResrouce();
}

void NetworkTCP::SendThread() {
  NameThisThread(kSendThreadName);
  try {
    SendLoop();
    // A requested stop queues no event from this thread; the closing side reports it.
    return;  // stopped
  } catch (const SocketClosedException& e) {
    MarkClosedIfConnected();
    if (!mAborted.load()) ReportSocketClosed(SOCKET_ERROR::ERROR_1, e.what());
  } catch (const std::exception& e) {
    MarkClosedIfConnected();
    if (!mAborted.load()) ReportSocketClosed(SOCKET_ERROR::ERROR_2, e.what());
  }
}

void NetworkTCP::SendLoop() {
  std::vector<Bytes> workList;
  workList.reserve(10);
  while (mSendWork.load()) {
    // One unit per queued packet, and one from StopAllThread: the thread
    // sleeps here, also while unconnected, and never polls (the wait spins
    // only a few turns before it blocks).
    mSendSemaphore.WaitResource();
    // Packets queued while the connection is down stay queued until the stop.
    if (!IsConnect() || mSendMsgQueue.Empty()) continue;
    // Takes the whole queue, so units and batches do not match one to one: with three packets
    // queued, the first unit may send all three and the other two find the queue empty and go
    // round again.
    mSendMsgQueue.MoveTo(workList);
    SendBatch(workList);
  }
}

void NetworkTCP::SendBatch(std::vector<Bytes>& workList) {
  const auto recycle = [&] {
    for (Bytes& packet : workList) StreamBufferPool::RecycleBuffer(std::move(packet));
    workList.clear();
  };
  try {
    // A stop skips the batch; it is checked once per batch.
    if (mSendWork.load()) TcpSocket::SendAll(mClientSocket.load(), std::span<const Bytes>(workList));
  } catch (const NetException& e) {
    // The buffers go back to the pool on failure too. Nothing is sent again, even though part of
    // the batch may already have been written.
    recycle();
    // A write that failed after the status left CONNECTED is a consequence of the close, and
    // SendThread reports it as ERROR_1; a failure while still connected keeps its own exception
    // and becomes ERROR_2.
    if (!IsConnect()) throw SocketClosedException(std::string("the socket was closed during send: ") + e.what());
    throw;
  }
  recycle();
}

void NetworkTCP::DoReceive(StreamBuffer& streamBuffer, std::int32_t& bufferCurLen) {
  streamBuffer.ResetStream();
  std::uint8_t* bytes = streamBuffer.GetBuffer();
  while (true) {
    const std::span<const std::uint8_t> rest(bytes + streamBuffer.Position(),
                                             static_cast<std::size_t>(bufferCurLen - streamBuffer.Position()));
    FramedPacket packet;
    const auto status = PacketFraming::Next(rest, packet);
    // The start of a packet stays in the buffer until later reads complete it.
    if (status == PacketFraming::Status::Incomplete) break;
    if (status == PacketFraming::Status::Bad) {
      throw NetException("bad packet total size " + std::to_string(PacketFactory::GetTotalSize(rest.data())) +
                         ": the stream is out of frame");
    }
    DeliverPacket(packet);
    streamBuffer.Advance(static_cast<std::int32_t>(packet.size));
  }
  const std::int32_t rest = bufferCurLen - streamBuffer.Position();
  // The ranges can overlap, hence memmove. With 250 bytes buffered and two packets of 100
  // consumed, the last 50 move to the front, bufferCurLen becomes 50 and ReceiveLoop appends
  // there.
  if (rest > 0 && streamBuffer.Position() > 0) std::memmove(bytes, bytes + streamBuffer.Position(), static_cast<std::size_t>(rest));
  bufferCurLen = rest;
}

// Keeps a failure within its packet: the framing is still intact, so an unparsable body or a
// throwing result handler is logged and DoReceive goes on with the next packet. ConnectionFailure
// is the exception, and passes up through DoReceive to ReceiveThread.
void NetworkTCP::DeliverPacket(const FramedPacket& packet) {
  try {
    Result result;
    if (!MessageParser::Parse(packet.body.data(), packet.body.size(), result)) {
      throw NetException("a body of " + std::to_string(packet.body.size()) + " bytes is not a Result; the packet is dropped");
    }
    const PacketBase& head = packet.head;
    if (mResultHandler) mResultHandler(std::move(result), head.format, head.state, head.sequence, head.command, head.module);
  } catch (const ConnectionFailure&) {
    throw;  // ends the connection
  } catch (const std::exception& e) {
    // Dropped rather than kept: a body that cannot parse now never will.
    ReportPacketFailure(e.what());
  }
}

}  // namespace Networks
