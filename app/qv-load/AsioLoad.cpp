/*
 * Drives many connections over one io_context shared by a small pool of threads. Each AsioClient
 * keeps a window of requests in flight: SendMore queues them, Write sends the queue, Read gathers
 * bytes, and TakeReplies cuts those into packets and has Check score each one before the window is
 * refilled. A client's handlers run on its own strand, so its fields and its log need no lock. The
 * run ends when the last client finishes or the timer stops the io_context.
 */
#include "app/qv-load/AsioLoad.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "framework/net/MessageParser.h"
#include "framework/net/MessageTypes.h"
#include "framework/net/PacketFraming.h"
#include "result.pb.h"

namespace Load {
namespace {

namespace asio = boost::asio;
using asio::ip::tcp;

constexpr std::size_t kReadBuffer = 64 * 1024;

// Every pending handler holds a shared pointer to its client, which keeps it alive while an
// operation is outstanding. It must therefore be owned by a shared_ptr before Start; the options
// and the log are references and must outlive it.
class AsioClient : public std::enable_shared_from_this<AsioClient> {
 public:
  AsioClient(asio::io_context& io, const LoadOptions& options, ClientLog& log, std::function<void()> done)
      : mSocket(asio::make_strand(io)), mOptions(options), mLog(log), mDone(std::move(done)), mInput(kReadBuffer) {}

  void Start(const tcp::resolver::results_type& endpoints) {
    asio::async_connect(mSocket, endpoints,
                        [self = shared_from_this()](const boost::system::error_code& error, const tcp::endpoint&) {
                          if (error) return self->Fail("connect: " + error.message());
                          // Without this, small requests could be held back to be merged, which
                          // would show up as latency.
                          self->mSocket.set_option(tcp::no_delay(true));
                          self->SendMore();
                          self->Read();
                        });
  }

 private:
  void SendMore() {
    // With pipeline 4 and replies 0 to 9 in, mNextReply is 10 and requests up to 13 may go out.
    while (mNextSend < mOptions.requests && mNextSend - mNextReply < mOptions.pipeline) {
      // The clock starts before queueing, so time spent waiting in the outbox counts as latency.
      mLog.Sent(mNextSend);
      mOutbox.push_back(RequestBytes(mNextSend++, mOptions.levels));
    }
    Write();
  }

  void Write() {
    // Two async_write calls must not overlap on one socket, or their bytes could mix. Packets
    // queued meanwhile wait in mOutbox, and the completion handler sends them together.
    if (mWriting || mOutbox.empty() || mFinished) return;
    mWriting = true;
    // mInFlight is empty here. The buffers point into its packets, so it must stay untouched until
    // the write completes.
    mInFlight.swap(mOutbox);
    std::vector<asio::const_buffer> buffers;
    for (const auto& packet : mInFlight) buffers.emplace_back(asio::buffer(packet));
    asio::async_write(mSocket, buffers, [self = shared_from_this()](const boost::system::error_code& error, std::size_t) {
      self->mWriting = false;
      self->mInFlight.clear();
      if (error) return self->Fail("write: " + error.message());
      self->Write();
    });
  }

  void Read() {
    if (mFinished) return;
    const std::size_t needed = Networks::PacketFraming::Needed({mInput.data(), mBuffered});
    // The buffer only grows, and resize keeps the bytes already read.
    if (mInput.size() < needed) mInput.resize(needed);
    mSocket.async_read_some(asio::buffer(mInput.data() + mBuffered, mInput.size() - mBuffered),
                            [self = shared_from_this()](const boost::system::error_code& error, std::size_t got) {
                              if (error) return self->Fail("read: " + error.message());
                              self->mBuffered += got;
                              self->TakeReplies();
                            });
  }

  // One read may bring several packets or a part of one, so this takes whole packets until Next
  // reports an incomplete one.
  void TakeReplies() {
    std::size_t at = 0;
    while (!mFinished) {
      Networks::FramedPacket packet;
      const auto status = Networks::PacketFraming::Next({mInput.data() + at, mBuffered - at}, packet);
      if (status == Networks::PacketFraming::Status::Incomplete) break;
      if (status == Networks::PacketFraming::Status::Bad) return Fail("the reply stream is out of frame");
      Check(packet);
      at += packet.size;
    }
    mBuffered -= at;
    // Moves the start of an unfinished packet to the front: with 300 bytes buffered and 240 taken,
    // the last 60 move. The ranges may overlap, hence memmove.
    if (at > 0 && mBuffered > 0) std::memmove(mInput.data(), mInput.data() + at, mBuffered);
    if (mFinished) return;
    SendMore();
    Read();
  }

  // Replies are matched by position. mNextReply advances for a wrong reply too, so one error
  // neither stalls the window nor keeps the client from finishing.
  void Check(const Networks::FramedPacket& packet) {
    const std::int32_t expected = mNextReply++;
    std::string what;
    bool ok = true;
    if (mOptions.expect == LoadOptions::Expect::Echo) {
      ok = packet.head.command == Request(expected, mOptions.levels).command;
      if (!ok) what = "echo of another command";
    } else {
      Result result;
      // A good reply must parse, carry code 0, have content, and hold the type due for this
      // sequence, tested in that order.
      ok = Networks::MessageParser::Parse(packet.body.data(), packet.body.size(), result) && result.code() == 0 &&
           result.has_content() &&
           Networks::MessageTypes::TypeNameOf(result.content().type_url()) == ReplyType(expected)->full_name();
      if (!ok) what = "code " + std::to_string(result.code()) + ", content " + result.content().type_url();
    }
    mLog.Replied(packet.head.sequence, expected, ok, what);
    if (mNextReply == mOptions.requests) Finish();
  }

  void Fail(const std::string& what) {
    if (mFinished) return;
    mLog.Error(what);
    Finish();
  }

  // Closing the socket makes outstanding operations complete with an error, which Fail then
  // ignores because mFinished is set. The flag also limits mDone to one call per client, on which
  // the count in RunAsio depends.
  void Finish() {
    if (mFinished) return;
    mFinished = true;
    boost::system::error_code ignored;
    mSocket.close(ignored);
    mDone();
  }

  tcp::socket mSocket;
  const LoadOptions& mOptions;
  ClientLog& mLog;
  std::function<void()> mDone;
  std::vector<std::uint8_t> mInput;
  std::size_t mBuffered = 0;
  std::vector<Networks::Bytes> mOutbox;
  std::vector<Networks::Bytes> mInFlight;
  bool mWriting = false;
  bool mFinished = false;
  std::int32_t mNextSend = 0;
  std::int32_t mNextReply = 0;
};

std::size_t ThreadCount(std::int32_t wanted) {
  if (wanted > 0) return static_cast<std::size_t>(wanted);
  // An unknown core count of 0 becomes 1, and 16 cores give 4 threads.
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
}

}  // namespace

std::vector<std::unique_ptr<ClientLog>> RunAsio(const LoadOptions& options) {
  asio::io_context io;
  std::vector<std::unique_ptr<ClientLog>> logs;
  // A host that cannot be resolved throws here, before any client exists.
  const auto endpoints = tcp::resolver(io).resolve(options.host, std::to_string(options.port));
  std::atomic<std::int32_t> running{options.clients};
  asio::steady_timer timeout(io, options.timeout);
  // A cancelled timer arrives with an error, so only a real time-out stops the clients.
  timeout.async_wait([&](const boost::system::error_code& error) {
    if (!error) io.stop();
  });
  for (std::int32_t i = 0; i < options.clients; ++i) {
    logs.push_back(std::make_unique<ClientLog>(options.requests));
    std::make_shared<AsioClient>(io, options, *logs.back(), [&] {
      // Clients finish on different threads, and the atomic count lets exactly one of them see
      // zero. Without the cancel, the pending timer would keep io.run() going until the time-out.
      if (--running == 0) asio::post(io, [&] { timeout.cancel(); });
    })->Start(endpoints);
  }
  std::vector<std::thread> pool;
  // Starts at 1 because the calling thread runs io too: 4 threads means 3 new ones.
  for (std::size_t i = 1; i < ThreadCount(options.threads); ++i) pool.emplace_back([&] { io.run(); });
  io.run();
  // The logs may be read only after the join, when no handler can still write to them.
  for (auto& thread : pool) thread.join();
  return logs;
}

}  // namespace Load
