// The network path over loopback beside a plain blocking socket exchanging the
// same bytes in the same run: one-way throughput of 100-byte packets, and
// request-reply round trips; and the cost of pumping when nothing arrived.

#include <benchmark/benchmark.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "framework/net/NetManager.h"
#include "framework/net/PacketFactory.h"
#include "level_enter_req.pb.h"
#include "level_enter_res.pb.h"
#include "login_req.pb.h"
#include "platform/console/Console.h"
#include "result.pb.h"

namespace {

// Packets sent per timed iteration: at 100 bytes each, one iteration moves 100,000 bytes.
constexpr int kBatch = 1000;

void Check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
}

void SendAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    // send may take fewer bytes than asked, so the loop goes on from where it stopped.
    // MSG_NOSIGNAL turns a closed connection into an error return, which Check throws, instead of
    // a SIGPIPE that would end the process.
    const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
    Check(sent > 0, "send");
    data += sent;
    size -= static_cast<std::size_t>(sent);
  }
}

// TCP keeps no message boundaries, so one request can arrive in several pieces. False means the
// connection closed or failed first, and the buffer may then be partly filled.
bool ReadExactly(int fd, std::uint8_t* to, std::size_t size) {
  while (size > 0) {
    const ssize_t got = recv(fd, to, size, 0);
    if (got <= 0) return false;
    to += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

// A loopback server of one connection: counts what arrives, or answers each
// request of requestSize bytes with reply. Ends when the client closes.
class Peer {
 public:
  // An empty reply selects counting, and requestSize then goes unused. The socket is listening
  // before the constructor returns, so a client may connect at once, even if the thread hasn't
  // reached accept yet.
  explicit Peer(Networks::Bytes reply = {}, std::size_t requestSize = 0)
      : mReply(std::move(reply)), mRequestSize(requestSize) {
    mListen = socket(AF_INET, SOCK_STREAM, 0);
    Check(mListen >= 0, "socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is left at 0, so the system picks a free one, and getsockname reads it back for
    // port().
    socklen_t length = sizeof address;
    Check(bind(mListen, reinterpret_cast<sockaddr*>(&address), length) == 0, "bind");
    Check(listen(mListen, 1) == 0, "listen");
    Check(getsockname(mListen, reinterpret_cast<sockaddr*>(&address), &length) == 0, "getsockname");
    mPort = ntohs(address.sin_port);
    mThread = std::thread([this] { Serve(); });
  }
  ~Peer() {
    // Serve returns once the client has closed its end, so each benchmark must close its
    // connection before its Peer goes out of scope, or this join blocks.
    mThread.join();
    close(mListen);
  }
  [[nodiscard]] int port() const { return mPort; }
  [[nodiscard]] std::uint64_t received() const { return mReceived.load(std::memory_order_acquire); }

 private:
  void Serve() {
    const int fd = accept(mListen, nullptr, nullptr);
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    // Counting reads in chunks of up to 65,536 bytes. Answering uses a buffer of exactly one
    // request, because its size is what ReadExactly waits for.
    std::vector<std::uint8_t> buffer(mReply.empty() ? 1 << 16 : mRequestSize);
    while (true) {
      if (mReply.empty()) {
        const ssize_t got = recv(fd, buffer.data(), buffer.size(), 0);
        if (got <= 0) break;
        mReceived.fetch_add(static_cast<std::uint64_t>(got), std::memory_order_release);
      } else {
        if (!ReadExactly(fd, buffer.data(), buffer.size())) break;
        SendAll(fd, mReply.data(), mReply.size());
      }
    }
    close(fd);
  }

  Networks::Bytes mReply;
  std::size_t mRequestSize;
  int mListen = -1;
  int mPort = 0;
  std::atomic<std::uint64_t> mReceived{0};
  std::thread mThread;
};

// The caller owns the returned descriptor and must close it. TCP_NODELAY sends small requests at
// once instead of holding them back to merge with later data.
int ConnectPlain(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  Check(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0, "connect");
  const int on = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

// Returns once the manager reports a connection, so callers can start sending straight away.
void ConnectManager(Networks::NetManager& net, int port) {
  net.Connect("127.0.0.1", port);
  while (!net.IsConnected()) std::this_thread::yield();
}

// A request whose packet is 100 bytes.
Networks::Packet HundredBytePacket() {
  LoginReq request;
  // The 72 characters bring the whole packet to 100 bytes. BM_OneWay_NetManager counts on that
  // figure, so change the two together: with a smaller packet its WaitFor would wait for bytes
  // that don't come.
  request.set_account_name(std::string(72, 'a'));
  Networks::Packet packet;
  packet.command = 1000;
  packet.body = std::make_shared<LoginReq>(request);
  return packet;
}

void WaitFor(const Peer& peer, std::uint64_t bytes) {
  while (peer.received() < bytes) std::this_thread::yield();
}

void BM_OneWay_NetManager(benchmark::State& state) {
  Console::SetStandardOutput(false);
  Peer sink;
  Networks::NetManager net;
  ConnectManager(net, sink.port());
  const Networks::Packet packet = HundredBytePacket();
  std::uint64_t sent = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) net.SendMessage(packet);
    // A running total, because the Peer's counter isn't reset between iterations: after three of
    // them WaitFor expects 300,000 bytes. Waiting here puts delivery inside the timing, not just
    // the queuing of packets.
    sent += kBatch * 100;
    WaitFor(sink, sent);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(sent));
  // Ends the Peer's recv loop, which its destructor waits for.
  net.Close();
}
// Wall-clock time, since part of the work runs on the Peer's thread and the CPU time of this one
// would miss it.
BENCHMARK(BM_OneWay_NetManager)->UseRealTime();

void BM_OneWay_PlainSocket(benchmark::State& state) {
  Peer sink;
  const int fd = ConnectPlain(sink.port());
  const Networks::Packet packet = HundredBytePacket();
  // Serialised once before the timing, so this baseline measures the socket alone, while the
  // manager is handed an unserialised packet on every send.
  const Networks::Bytes bytes = Networks::PacketFactory::GetPacket(*packet.body, packet);
  std::uint64_t sent = 0;
  for (auto _ : state) {
    for (int i = 0; i < kBatch; ++i) SendAll(fd, bytes.data(), bytes.size());
    sent += kBatch * bytes.size();
    WaitFor(sink, sent);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(sent));
  close(fd);
}
BENCHMARK(BM_OneWay_PlainSocket)->UseRealTime();

Networks::Bytes ReplyPacket() {
  LevelEnterRes reply;
  reply.set_level_id(3);
  Result result;
  // The level reply travels packed inside a Result, as a protobuf Any.
  result.mutable_content()->PackFrom(reply);
  return Networks::PacketFactory::GetPacket(result, {});
}

Networks::Packet EnterRequest() {
  LevelEnterReq request;
  request.set_level_id(3);
  Networks::Packet packet;
  packet.command = 1001;
  packet.body = std::make_shared<LevelEnterReq>(request);
  return packet;
}

void BM_RoundTrip_NetManager(benchmark::State& state) {
  Console::SetStandardOutput(false);
  const Networks::Packet request = EnterRequest();
  // The responder must know the full packet size, not just that of the body: too large a value
  // leaves it waiting for more bytes while the client waits for its answer.
  Peer responder(ReplyPacket(), Networks::PacketFactory::PacketSize(request.body->ByteSizeLong()));
  Networks::NetManager net;
  ConnectManager(net, responder.port());
  for (auto _ : state) {
    bool answered = false;
    // The handler holds a reference to answered, a local of this iteration, so the loop below must
    // not be left before the handler has run. Update is pumped without sleeping, which keeps
    // wake-up delay out of the round trip.
    net.SendMessage<LevelEnterRes>(request, [&](const Networks::ReceivePacket&) { answered = true; });
    while (!answered) net.Update();
  }
  net.Close();
}
BENCHMARK(BM_RoundTrip_NetManager)->UseRealTime();

void BM_RoundTrip_PlainSocket(benchmark::State& state) {
  const Networks::Packet request = EnterRequest();
  const Networks::Bytes bytes = Networks::PacketFactory::GetPacket(*request.body, request);
  const Networks::Bytes reply = ReplyPacket();
  Peer responder(reply, bytes.size());
  const int fd = ConnectPlain(responder.port());
  // Sized to one reply, so ReadExactly returns when the answer is complete and one request is in
  // flight at a time.
  Networks::Bytes in(reply.size());
  for (auto _ : state) {
    SendAll(fd, bytes.data(), bytes.size());
    ReadExactly(fd, in.data(), in.size());
  }
  close(fd);
}
BENCHMARK(BM_RoundTrip_PlainSocket)->UseRealTime();

// The pump of a connected manager when nothing has arrived: what a frame
// loop or the update thread pays on every call.
void BM_IdleUpdate_NetManager(benchmark::State& state) {
  Console::SetStandardOutput(false);
  Peer sink;
  Networks::NetManager net;
  ConnectManager(net, sink.port());
  net.Update();  // the connect event
  for (auto _ : state) net.Update();
  net.Close();
}
// Uses the default CPU time, unlike the others, because the pump's cost on the calling thread is
// what counts here.
BENCHMARK(BM_IdleUpdate_NetManager);

}  // namespace
