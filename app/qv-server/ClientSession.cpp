/*
 * Runs one client connection as a loop of asynchronous steps: bytes read into mInput are cut into
 * packets and handled, and the replies are queued in mOutbox and then written from mWriting. At
 * most one read and one write are under way, tracked by mReading and mWritingNow. Once
 * mOutboxBytes reaches maxOutbox, reading and handling stop until OnWritten frees space and
 * restarts both. Each pending handler holds a shared pointer that keeps the session alive. The
 * members have no lock, so the handlers of one session must not run at the same time.
 */
#include "app/qv-server/ClientSession.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/net/PacketFactory.h"
#include "framework/net/PacketFraming.h"

namespace {

namespace asio = boost::asio;

// The buffer a connection reads into between large packets.
constexpr std::size_t kReadChunk = 16 * 1024;
constexpr auto kPiecePause = std::chrono::milliseconds(1);

}  // namespace

ClientSession::ClientSession(asio::ip::tcp::socket socket, ServerContext& context)
    : mSocket(std::move(socket)),
      mIdle(mSocket.get_executor()),
      mPause(mSocket.get_executor()),
      mContext(context),
      mHandler(context.book, context.levels) {
  // Counts sessions that still exist, so a closed one stays counted until its last handler lets
  // go.
  ++mContext.connections;
}

ClientSession::~ClientSession() { --mContext.connections; }

// Needs a shared_ptr to own the session already, because the wait and the read started here call
// shared_from_this; the constructor couldn't start them.
void ClientSession::Start() {
  boost::system::error_code ignored;
  mSocket.set_option(asio::ip::tcp::no_delay(true), ignored);
  mLastRequest = Clock::now();
  WatchIdle();
  Read();
}

void ClientSession::Read() {
  // A second read would share mInput with the first, and the resize below could move the buffer
  // under it.
  if (mClosed || mReading || mClosing || mOutboxBytes >= mContext.options.maxOutbox) return;
  // Room for the packet in progress: its head, or all of it once its size is known.
  const std::size_t needed = Networks::PacketFraming::Needed({mInput.data(), mBuffered});
  if (mInput.size() < std::max(needed, kReadChunk)) mInput.resize(std::max(needed, kReadChunk));
  mReading = true;
  mSocket.async_read_some(asio::buffer(mInput.data() + mBuffered, mInput.size() - mBuffered),
                          [self = shared_from_this()](const boost::system::error_code& error, std::size_t got) {
                            self->OnRead(error, got);
                          });
}

void ClientSession::OnRead(const boost::system::error_code& error, std::size_t got) {
  mReading = false;
  if (error) return Close();
  mBuffered += got;
  if (!HandlePackets()) return;
  Flush();
  Read();
}

// Returns false once it has closed the connection. Must not run while a read is pending, since it
// shifts and may shrink mInput. With two packets of 40 in 100 buffered bytes, the last 20 move to
// the front.
bool ClientSession::HandlePackets() {
  std::size_t at = 0;
  while (!mClosing && mOutboxBytes < mContext.options.maxOutbox) {
    Networks::FramedPacket packet;
    const auto status = Networks::PacketFraming::Next({mInput.data() + at, mBuffered - at}, packet,
                                                      mContext.options.maxPacket);
    if (status == Networks::PacketFraming::Status::Incomplete) break;
    if (status == Networks::PacketFraming::Status::Bad) {
      std::fprintf(stderr, "qv-server: bad packet total size %d (at most %d), closing the connection\n",
                   Networks::PacketFactory::GetTotalSize(mInput.data() + at), mContext.options.maxPacket);
      Close();
      return false;
    }
    HandleRequest(packet.head, packet.body);
    at += packet.size;
    mLastRequest = Clock::now();
  }
  mBuffered -= at;
  if (at > 0 && mBuffered > 0) std::memmove(mInput.data(), mInput.data() + at, mBuffered);
  // A large packet's buffer is given back once it is handled.
  if (mInput.size() > kReadChunk && mBuffered <= kReadChunk) {
    mInput.resize(kReadChunk);
    mInput.shrink_to_fit();
  }
  return true;
}

void ClientSession::HandleRequest(const Networks::PacketBase& head, std::span<const std::uint8_t> body) {
  switch (head.command) {
    case QvServer::kClose:
      // Later packets are ignored, but replies already queued are sent before Flush closes.
      mClosing = true;
      return;
    case QvServer::kWriteMode:
      mMode = static_cast<QvServer::WriteMode>(std::clamp(head.state, 0, 2));
      // At least 1, or WritePiece would send nothing and not advance.
      mPiece = std::max(head.sequence, 1);
      return;
    case QvServer::kRaw:
      // body points into mInput, so the bytes are copied for the outbox.
      return Queue(Networks::Bytes(body.begin(), body.end()));
    default: {
      std::vector<Networks::Bytes> replies;
      mHandler.Handle(head, body, replies);
      for (auto& reply : replies) Queue(std::move(reply));
    }
  }
}

void ClientSession::Queue(Networks::Bytes packet) {
  mOutboxBytes += packet.size();
  mOutbox.push_back(std::move(packet));
}

void ClientSession::Flush() {
  if (mClosed || mWritingNow) return;
  if (mOutbox.empty()) {
    if (mClosing) Close();
    return;
  }
  // mWriting is empty here, so the swap leaves mOutbox free for new replies while the packets
  // being written stay unchanged.
  mWriting.swap(mOutbox);
  mWritingNow = true;
  if (mMode == QvServer::kSplit) {
    mPieceIndex = 0;
    mPieceOffset = 0;
    return WritePiece();
  }
  // Whole and coalesced replies alike go out in one gathering write.
  std::vector<asio::const_buffer> buffers;
  buffers.reserve(mWriting.size());
  for (const auto& packet : mWriting) buffers.emplace_back(asio::buffer(packet));
  asio::async_write(mSocket, buffers,
                    [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
                      self->OnWritten(error);
                    });
}

void ClientSession::WritePiece() {
  if (mPieceIndex == mWriting.size()) return OnWritten({});
  const Networks::Bytes& packet = mWriting[mPieceIndex];
  // A packet of 10 bytes with mPiece 4 goes out as 4, 4 and 2. The handler captures size because a
  // request handled meanwhile may change mPiece.
  const std::size_t size = std::min(static_cast<std::size_t>(mPiece), packet.size() - mPieceOffset);
  asio::async_write(mSocket, asio::buffer(packet.data() + mPieceOffset, size),
                    [self = shared_from_this(), size](const boost::system::error_code& error, std::size_t) {
                      if (error) return self->OnWritten(error);
                      self->mPieceOffset += size;
                      if (self->mPieceOffset == self->mWriting[self->mPieceIndex].size()) {
                        ++self->mPieceIndex;
                        self->mPieceOffset = 0;
                      }
                      // The pause lets the client read each piece on its own.
                      self->mPause.expires_after(kPiecePause);
                      self->mPause.async_wait([self](const boost::system::error_code& e) {
                        if (e) return self->OnWritten(e);
                        self->WritePiece();
                      });
                    });
}

void ClientSession::OnWritten(const boost::system::error_code& error) {
  mWritingNow = false;
  // Bytes count until their write ends, so mOutboxBytes covers both mOutbox and mWriting.
  for (const auto& packet : mWriting) mOutboxBytes -= packet.size();
  mWriting.clear();
  if (error) return Close();
  // Requests held back while the outbox was full come first, then more input.
  // With a read under way none are held back, and the buffer is the read's.
  if (!mReading && !HandlePackets()) return;
  Flush();
  Read();
}

void ClientSession::WatchIdle() {
  // The timer isn't moved at each request. With a limit of 30 s and a request completed at 20 s,
  // it fires at 30 s and waits again until 50 s.
  const auto due = mLastRequest + mContext.options.idleTimeout;
  mIdle.expires_at(due);
  mIdle.async_wait([self = shared_from_this()](const boost::system::error_code& error) {
    if (error || self->mClosed) return;
    // Requests completed since the wait began push the deadline on.
    if (Clock::now() < self->mLastRequest + self->mContext.options.idleTimeout) return self->WatchIdle();
    std::fprintf(stderr, "qv-server: closing a connection that completed no request for %.3g s\n",
                 std::chrono::duration<double>(self->mContext.options.idleTimeout).count());
    self->Close();
  });
}

// Repeated calls do nothing. Closing the socket and cancelling the timers ends the pending
// operations, so their handlers run and drop their hold on the session.
void ClientSession::Close() {
  if (mClosed) return;
  mClosed = true;
  boost::system::error_code ignored;
  mSocket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
  mSocket.close(ignored);
  mIdle.cancel();
  mPause.cancel();
}
