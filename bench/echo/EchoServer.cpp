// qv-echo-server: the baseline of the network benchmark. A minimal server on
// the same library and thread pool as qv-server (Boost.Asio) that writes
// every byte it reads straight back, with no framing and no parsing.
//
// usage: qv-echo-server [--threads N] [--exit-with-stdin]
// Listens on 127.0.0.1 at a free port and prints "listening on PORT".

#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

namespace asio = boost::asio;
using asio::ip::tcp;

class Echo : public std::enable_shared_from_this<Echo> {
 public:
  explicit Echo(tcp::socket socket) : mSocket(std::move(socket)) {}

  void Read() {
    mSocket.async_read_some(asio::buffer(mBuffer), [self = shared_from_this()](boost::system::error_code error, std::size_t got) {
      if (error) return;
      asio::async_write(self->mSocket, asio::buffer(self->mBuffer.data(), got),
                        [self](boost::system::error_code e, std::size_t) {
                          if (!e) self->Read();
                        });
    });
  }

 private:
  tcp::socket mSocket;
  std::array<std::uint8_t, 16 * 1024> mBuffer;
};

void Accept(asio::io_context& io, tcp::acceptor& acceptor) {
  acceptor.async_accept(asio::make_strand(io), [&](boost::system::error_code error, tcp::socket socket) {
    if (!error) {
      socket.set_option(tcp::no_delay(true));
      std::make_shared<Echo>(std::move(socket))->Read();
    }
    Accept(io, acceptor);
  });
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
  bool exitWithStdin = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--threads" && i + 1 < argc) threads = std::max(1, std::stoi(argv[++i]));
    else if (arg == "--exit-with-stdin") exitWithStdin = true;
    else {
      std::fprintf(stderr, "usage: qv-echo-server [--threads N] [--exit-with-stdin]\n");
      return 2;
    }
  }
  asio::io_context io;
  tcp::acceptor acceptor(io, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0));
  acceptor.listen(asio::socket_base::max_listen_connections);
  std::printf("listening on %d\n", acceptor.local_endpoint().port());
  std::fflush(stdout);
  if (exitWithStdin) {
    std::thread([&io] {
      char byte;
      while (read(STDIN_FILENO, &byte, 1) > 0) {
      }
      io.stop();
    }).detach();
  }
  Accept(io, acceptor);
  std::vector<std::thread> pool;
  for (std::size_t i = 1; i < threads; ++i) pool.emplace_back([&io] { io.run(); });
  io.run();
  for (auto& thread : pool) thread.join();
}
