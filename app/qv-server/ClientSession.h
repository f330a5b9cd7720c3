#pragma once
// One client connection of qv-server: reads requests, cuts them into packets,
// answers them and obeys the session commands (close, write mode, raw bytes).

#include <cstdint>
#include <span>
#include <vector>

#include "app/qv-server/AccountBook.h"
#include "app/qv-server/RequestHandler.h"
#include "app/qv-server/ServerCommands.h"
#include "framework/net/Bytes.h"
#include "framework/net/Packet.h"

class ClientSession {
 public:
  // Takes ownership of the connected socket fd.
  ClientSession(int fd, AccountBook& book);
  ~ClientSession();
  ClientSession(const ClientSession&) = delete;
  ClientSession& operator=(const ClientSession&) = delete;

  // Serves until the peer closes, a close command, bad framing or a failed write.
  void Run();

 private:
  // Handles every complete packet read so far; false when the stream is
  // out of frame.
  bool HandlePackets();
  void HandleRequest(const Networks::PacketBase& head, std::span<const std::uint8_t> body);
  // Writes the queued replies as the write mode says; false when a write fails.
  bool Flush();
  bool Write(std::span<const std::uint8_t> bytes);
  bool WriteInPieces(std::span<const std::uint8_t> bytes);

  int mFd;
  RequestHandler mHandler;
  std::vector<std::uint8_t> mInput;
  std::vector<Networks::Bytes> mOutbox;
  QvServer::WriteMode mMode = QvServer::kWhole;
  std::int32_t mPiece = 1;
  bool mClosing = false;
};
