#pragma once
// The listening socket of qv-server and the fixed pool of threads that serves
// every connection, however many there are.
//
// Connections beyond --max-connections, and connections that arrive while
// the process is out of file descriptors, are accepted and closed at once
// with a line on stderr; the server goes on.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/steady_timer.hpp>

#include <cstdint>

#include "app/qv-server/AccountBook.h"
#include "app/qv-server/LevelTable.h"
#include "app/qv-server/ServerContext.h"
#include "app/qv-server/ServerOptions.h"

class GameServer {
 public:
  // Opens the account book and binds host and port (0 picks a free one);
  // throws std::runtime_error (or a system error) with the reason.
  GameServer(const ServerOptions& options, LevelTable levels);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  [[nodiscard]] std::int32_t Port() const { return mPort; }
  // Serves on the pool until Stop or SIGINT/SIGTERM; returns once every
  // thread has ended.
  void Run();
  // Any thread.
  void Stop();

 private:
  void Accept();
  void OnAccept(const boost::system::error_code& error, boost::asio::ip::tcp::socket socket);
  // Out of descriptors: frees the spare one to accept and close a waiting
  // connection, so it is refused rather than left hanging.
  void RefuseWithSpareDescriptor();
  void AcceptLater();

  const ServerOptions mOptions;
  const LevelTable mLevels;
  AccountBook mBook;
  ServerContext mContext;
  // Destroyed before the context, so no session outlives what it uses.
  boost::asio::io_context mIo;
  boost::asio::ip::tcp::acceptor mAcceptor;
  boost::asio::steady_timer mRetry;
  boost::asio::signal_set mSignals;
  int mSpareFd = -1;
  std::int32_t mPort = 0;
};
