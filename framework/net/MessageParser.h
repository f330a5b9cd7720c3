#pragma once
// Builds messages from bytes the way the protocol wants them: fields the
// message does not declare are skipped and not kept (the runtime keeps them
// by default), so re-serialising a parsed message drops them.

#include <google/protobuf/any.pb.h>
#include <google/protobuf/message.h>

#include <cstddef>
#include <cstdint>

namespace Networks {

class MessageParser {
 public:
  // Parses size bytes into message, which is cleared first; false when they
  // are no valid encoding of it.
  static bool Parse(const std::uint8_t* data, std::size_t size, google::protobuf::Message& message);
  // Unpacks any into message; false when it holds another type or bad bytes.
  static bool Unpack(const google::protobuf::Any& any, google::protobuf::Message& message);
};

}  // namespace Networks
