#pragma once
// The registry of message types by full name: the generated pool, which holds
// every message compiled from proto/ (they have no package, so a full name is
// the bare message name).

#include <google/protobuf/any.pb.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <memory>
#include <string_view>

namespace Networks {

class MessageTypes {
 public:
  // The message type registered under fullName, or null.
  [[nodiscard]] static const google::protobuf::Descriptor* Find(std::string_view fullName);

  // The text after the last "/" of a type URL (the whole URL when it has none).
  [[nodiscard]] static std::string_view TypeNameOf(std::string_view typeUrl);

  // The type of the message packed in any, or null when it is unknown.
  [[nodiscard]] static const google::protobuf::Descriptor* Resolve(const google::protobuf::Any& any);

  // Builds the descriptors and reflection of every protocol message now. The
  // runtime builds them lazily under once-guards that ThreadSanitizer cannot
  // see into (the library is not instrumented), so the transport calls this
  // before it starts a thread. Any thread; cheap after the first call.
  static void Prepare();

  // A new, empty message of type, or null when type is null.
  [[nodiscard]] static std::unique_ptr<google::protobuf::Message> New(
      const google::protobuf::Descriptor* type);
};

}  // namespace Networks
