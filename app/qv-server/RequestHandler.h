#pragma once
// Builds the reply packets of one connection's game requests.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <google/protobuf/message.h>

#include "app/qv-server/AccountBook.h"
#include "framework/net/Bytes.h"
#include "framework/net/Packet.h"

class RequestHandler {
 public:
  explicit RequestHandler(AccountBook& book) : mBook(book) {}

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

  AccountBook& mBook;
  std::string mAccount;  // who logged in on this connection; empty before
};

// A packet carrying Result{code}, with content packing reply when given.
Networks::Bytes ResultPacket(const Networks::PacketBase& head, std::int32_t code,
                             const google::protobuf::Message* reply);
