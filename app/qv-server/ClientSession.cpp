#include "app/qv-server/ClientSession.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>

#include "framework/net/DEF.h"
#include "framework/net/PacketFactory.h"

namespace {

// Larger requests are refused: the server keeps whole packets in memory.
constexpr std::int32_t kMaxTotalSize = 1 << 20;
constexpr std::int32_t kHeadAndTrailer = Networks::DEF::MSG_HEAD + Networks::DEF::HASH_CODE;
constexpr auto kPiecePause = std::chrono::milliseconds(1);

}  // namespace

ClientSession::ClientSession(int fd, AccountBook& book) : mFd(fd), mHandler(book) {}

ClientSession::~ClientSession() { close(mFd); }

void ClientSession::Run() {
  std::array<std::uint8_t, 64 * 1024> chunk;
  while (!mClosing) {
    const ssize_t got = recv(mFd, chunk.data(), chunk.size(), 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    mInput.insert(mInput.end(), chunk.begin(), chunk.begin() + got);
    const bool framed = HandlePackets();
    if (!Flush() || !framed) return;
  }
  shutdown(mFd, SHUT_RDWR);
}

bool ClientSession::HandlePackets() {
  std::size_t at = 0;
  while (!mClosing && mInput.size() - at >= static_cast<std::size_t>(Networks::DEF::HEAD_SIZE)) {
    const std::int32_t total = Networks::PacketFactory::GetTotalSize(mInput.data() + at);
    if (total < kHeadAndTrailer || total > kMaxTotalSize) {
      std::fprintf(stderr, "qv-server: bad packet total size %d, closing the connection\n", total);
      return false;
    }
    if (mInput.size() - at - Networks::DEF::HEAD_SIZE < static_cast<std::size_t>(total)) break;
    const std::uint8_t* msgHead = mInput.data() + at + Networks::DEF::HEAD_SIZE;
    Networks::PacketBase head;
    Networks::PacketFactory::GetMessageHead({msgHead, static_cast<std::size_t>(Networks::DEF::MSG_HEAD)},
                                            head.format, head.state, head.sequence, head.command, head.module);
    HandleRequest(head, {msgHead + Networks::DEF::MSG_HEAD, static_cast<std::size_t>(total - kHeadAndTrailer)});
    at += static_cast<std::size_t>(Networks::DEF::HEAD_SIZE + total);
  }
  mInput.erase(mInput.begin(), mInput.begin() + static_cast<std::ptrdiff_t>(at));
  return true;
}

void ClientSession::HandleRequest(const Networks::PacketBase& head, std::span<const std::uint8_t> body) {
  switch (head.command) {
    case QvServer::kClose:
      mClosing = true;
      return;
    case QvServer::kWriteMode:
      mMode = static_cast<QvServer::WriteMode>(std::clamp(head.state, 0, 2));
      mPiece = std::max(head.sequence, 1);
      return;
    case QvServer::kRaw:
      mOutbox.emplace_back(body.begin(), body.end());
      return;
    default:
      mHandler.Handle(head, body, mOutbox);
  }
}

bool ClientSession::Flush() {
  bool ok = true;
  if (mMode == QvServer::kCoalesce) {
    Networks::Bytes all;
    for (const auto& packet : mOutbox) all.insert(all.end(), packet.begin(), packet.end());
    ok = Write(all);
  } else {
    for (const auto& packet : mOutbox) {
      ok = ok && (mMode == QvServer::kSplit ? WriteInPieces(packet) : Write(packet));
    }
  }
  mOutbox.clear();
  return ok;
}

bool ClientSession::Write(std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t sent = send(mFd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent < 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(sent));
  }
  return true;
}

bool ClientSession::WriteInPieces(std::span<const std::uint8_t> bytes) {
  const auto piece = static_cast<std::size_t>(mPiece);
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    // The pause lets the client read each piece on its own.
    if (at > 0) std::this_thread::sleep_for(kPiecePause);
    if (!Write(bytes.subspan(at, std::min(piece, bytes.size() - at)))) return false;
  }
  return true;
}
