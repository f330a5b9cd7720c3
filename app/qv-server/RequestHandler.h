#pragma once
// Builds the reply packets of one connection's game requests.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <google/protobuf/message.h>

#include "app/qv-server/AccountBook.h"
#include "app/qv-server/LevelTable.h"
#include "framework/net/Bytes.h"
#include "framework/net/Packet.h"

class RequestHandler {
 public:
  RequestHandler(AccountBook& book, const LevelTable& levels) : mBook(book), mLevels(levels) {}

  // Appends the replies to the request with this head and body to out.
  void Handle(const Networks::PacketBase& head, std::span<const std::uint8_t> body,
              std::vector<Networks::Bytes>& out);

 private:
  void Login(const Networks::PacketBase& head, std::span<const std::uint8_t> body,
             std::vector<Networks::Bytes>& out);
  void LevelEnter(const Networks::PacketBase& head, std::span<const std::uint8_t> body,
                  std::vector<Networks::Bytes>& out);
  void LevelEndBattle(const Networks::PacketBase& head, std::span<const std::uint8_t> body,
                      std::vector<Networks::Bytes>& out);
  // Every passed level of the account, then the next one to play if any.
  void AppendLevelInfo(const Networks::PacketBase& head, std::vector<Networks::Bytes>& out);

  AccountBook& mBook;
  const LevelTable& mLevels;
  std::string mAccount;         // who logged in on this connection
  std::int64_t mAccountId = 0;  // 0 before a login
};

// A packet carrying Result{code}, with content packing reply when given.
Networks::Bytes ResultPacket(const Networks::PacketBase& head, std::int32_t code,
                             const google::protobuf::Message* reply);
