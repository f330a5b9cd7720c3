/*
 * Accepts connections on one listening socket and hands each to a ClientSession, while a fixed set
 * of threads runs the shared io_context. The constructor binds the port; Run arms the signal wait
 * and the first accept before the threads start. Apart from a cancelled accept, each outcome leads
 * to the next accept, at once or after a pause. A single accept or retry wait is pending at a
 * time, so the spare descriptor needs no lock.
 */
#include "app/qv-server/GameServer.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio/ip/address.hpp>
#include <boost/asio/strand.hpp>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "app/qv-server/ClientSession.h"

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;

constexpr auto kAcceptRetry = std::chrono::milliseconds(50);

int OpenSpare() { return open("/dev/null", O_RDONLY | O_CLOEXEC); }

// Throws when the host doesn't resolve. Of several addresses the first is taken.
tcp::endpoint Resolve(asio::io_context& io, const std::string& host, std::int32_t port) {
  tcp::resolver resolver(io);
  const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive);
  return found.begin()->endpoint();
}

// hardware_concurrency may return 0 when it can't tell, hence the lower bound: 0 gives 1, 2 gives
// 2, 16 gives 4.
std::size_t ThreadCount(std::int32_t wanted) {
  if (wanted > 0) return static_cast<std::size_t>(wanted);
  return std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
}

}  // namespace

GameServer::GameServer(const ServerOptions& options, LevelTable levels)
    : mOptions(options),
      mLevels(std::move(levels)),
      mBook(options.maxAccounts, options.db),
      mContext{mOptions, mLevels, mBook},
      mAcceptor(mIo),
      mRetry(mIo),
      mSignals(mIo, SIGINT, SIGTERM) {
  const tcp::endpoint endpoint = Resolve(mIo, options.host, options.port);
  mAcceptor.open(endpoint.protocol());
  mAcceptor.set_option(tcp::acceptor::reuse_address(true));
  mAcceptor.bind(endpoint);
  mAcceptor.listen(asio::socket_base::max_listen_connections);
  // With port 0 the system chose the port at bind, so it is read back from the socket.
  mPort = mAcceptor.local_endpoint().port();
  // Opened last: if an earlier step throws, the destructor doesn't run and couldn't close it.
  mSpareFd = OpenSpare();
}

GameServer::~GameServer() {
  if (mSpareFd >= 0) close(mSpareFd);
}

void GameServer::Run() {
  mSignals.async_wait([this](const boost::system::error_code& error, int) {
    if (!error) Stop();
  });
  Accept();
  std::vector<std::thread> pool;
  const std::size_t threads = ThreadCount(mOptions.threads);
  // The calling thread serves too, so the loop starts at 1: for 4 threads it adds 3.
  for (std::size_t i = 1; i < threads; ++i) pool.emplace_back([this] { mIo.run(); });
  mIo.run();
  for (auto& thread : pool) thread.join();
}

// Handlers still queued are dropped, not finished. A stop that comes before Run also holds: run
// then returns at once.
void GameServer::Stop() { mIo.stop(); }

void GameServer::Accept() {
  // Gives the new socket a strand of its own, so its handlers run one at a time on whichever pool
  // thread is free.
  mAcceptor.async_accept(asio::make_strand(mIo), [this](const boost::system::error_code& error, tcp::socket socket) {
    OnAccept(error, std::move(socket));
  });
}

void GameServer::OnAccept(const boost::system::error_code& error, tcp::socket socket) {
  // Accept reports the system's errno values.
  const int code = error ? error.value() : 0;
  if (code == EMFILE || code == ENFILE || code == ENOBUFS || code == ENOMEM) {
    RefuseWithSpareDescriptor();
    return;
  }
  // The accept was cancelled, so the chain ends here.
  if (code == ECANCELED) return;
  if (error) {
    std::fprintf(stderr, "qv-server: accept failed: %s; going on\n", error.message().c_str());
    return AcceptLater();
  }
  const std::size_t open = mContext.connections.load();
  if (open >= mOptions.maxConnections) {
    std::fprintf(stderr, "qv-server: refused a connection: %zu connections are open, the most --max-connections allows\n",
                 open);
    boost::system::error_code ignored;
    socket.close(ignored);
  } else {
    std::make_shared<ClientSession>(std::move(socket), mContext)->Start();
  }
  Accept();
}

void GameServer::RefuseWithSpareDescriptor() {
  if (mSpareFd >= 0) {
    // Makes room for the one descriptor that accept4 needs below.
    close(mSpareFd);
    mSpareFd = -1;
  }
  const int waiting = accept4(mAcceptor.native_handle(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
  if (waiting >= 0) {
    close(waiting);
    std::fprintf(stderr, "qv-server: out of file descriptors: refused a connection (%zu open)\n",
                 mContext.connections.load());
  }
  mSpareFd = OpenSpare();
  // Without a spare the next accept would fail the same way at once: wait
  // for connections to end instead of spinning.
  if (waiting < 0 || mSpareFd < 0) return AcceptLater();
  Accept();
}

void GameServer::AcceptLater() {
  mRetry.expires_after(kAcceptRetry);
  mRetry.async_wait([this](const boost::system::error_code& error) {
    if (error) return;
    // Connections may have ended during the wait, so a missing spare can perhaps be had again.
    if (mSpareFd < 0) mSpareFd = OpenSpare();
    Accept();
  });
}
