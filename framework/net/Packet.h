#pragma once
// Records handed to and received from the network manager.

#include <google/protobuf/any.pb.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <cstdint>
#include <memory>

#include "framework/net/MessageParser.h"

namespace Networks {

// The five message-head fields. Their values belong to the caller and the
// server: the framework passes them through unchanged.
struct PacketBase {
  std::uint8_t format = 0;
  std::int32_t state = 0;
  std::int32_t sequence = 0;
  std::int32_t command = 0;
  std::uint8_t module = 0;
};

// A request: the head fields and the message to send as the body (none sends
// nothing). Copies share the body, which is not changed once handed over.
struct Packet : PacketBase {
  std::shared_ptr<const google::protobuf::Message> body;
};

// A reply: the head fields, the Result's content still packed, and the message
// type resolved from its type URL (null when no message of that name is known).
struct ReceivePacket : PacketBase {
  google::protobuf::Any body;
  const google::protobuf::Descriptor* type = nullptr;

  // Unpacks the body into out, dropping undeclared fields; false when the
  // body holds another type.
  bool Unpack(google::protobuf::Message& out) const { return MessageParser::Unpack(body, out); }
};

}  // namespace Networks
