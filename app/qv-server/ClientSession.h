#pragma once
// One client connection of qv-server on the server's thread pool: reads
// requests, cuts them into packets, answers them and obeys the session
// commands (close, write mode, raw bytes). Every handler of one session runs
// on its strand, so a session needs no lock of its own.
//
// Memory is bounded per connection: the input buffer grows only to the packet
// in progress (at most --max-packet plus its 8-byte head, and back to a small
// buffer after it), and once --max-outbox bytes of replies wait to be written
// the session stops handling and reading until they are. A connection that
// completes no request within the idle timeout (a silent one, one that sends
// a packet in pieces forever, or one that never reads its replies) is closed.

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "app/qv-server/RequestHandler.h"
#include "app/qv-server/ServerCommands.h"
#include "app/qv-server/ServerContext.h"
#include "framework/net/Bytes.h"
#include "framework/net/Packet.h"

class ClientSession : public std::enable_shared_from_this<ClientSession> {
 public:
  // The socket's executor is the session's strand. Counted in the context's
  // connections for the session's life.
  ClientSession(boost::asio::ip::tcp::socket socket, ServerContext& context);
  ~ClientSession();
  ClientSession(const ClientSession&) = delete;
  ClientSession& operator=(const ClientSession&) = delete;

  void Start();

 private:
  using Clock = std::chrono::steady_clock;

  void Read();
  void OnRead(const boost::system::error_code& error, std::size_t got);
  // Handles complete packets while the outbox has room; false when the
  // stream is out of frame (the session is closed).
  bool HandlePackets();
  void HandleRequest(const Networks::PacketBase& head, std::span<const std::uint8_t> body);
  void Queue(Networks::Bytes packet);
  // Starts writing the queued replies unless a write is under way.
  void Flush();
  void WritePiece();
  void OnWritten(const boost::system::error_code& error);
  void WatchIdle();
  void Close();

  boost::asio::ip::tcp::socket mSocket;
  boost::asio::steady_timer mIdle;
  boost::asio::steady_timer mPause;
  ServerContext& mContext;
  RequestHandler mHandler;

  std::vector<std::uint8_t> mInput;
  std::size_t mBuffered = 0;
  Clock::time_point mLastRequest;

  std::vector<Networks::Bytes> mOutbox;   // queued, not yet being written
  std::vector<Networks::Bytes> mWriting;  // the write under way
  std::size_t mOutboxBytes = 0;           // of both
  std::size_t mPieceIndex = 0;            // split mode: packet and offset being written
  std::size_t mPieceOffset = 0;

  QvServer::WriteMode mMode = QvServer::kWhole;
  std::int32_t mPiece = 1;
  bool mReading = false;
  bool mWritingNow = false;
  bool mClosing = false;  // a close command: close once the replies are out
  bool mClosed = false;
};
