#include "framework/net/MessageParser.h"

#include "framework/net/MessageTypes.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/unknown_field_set.h>

#include <limits>

namespace Networks {
namespace {

using google::protobuf::FieldDescriptor;

// Message::DiscardUnknownFields lists every set field through reflection,
// which costs several times a small message's parse; this walks only the
// message-typed fields of the descriptor.
void DropUnknownFields(google::protobuf::Message& message) {
  const auto* reflection = message.GetReflection();
  if (!reflection->GetUnknownFields(message).empty()) reflection->MutableUnknownFields(&message)->Clear();
  const auto* descriptor = message.GetDescriptor();
  for (int i = 0; i < descriptor->field_count(); ++i) {
    const FieldDescriptor* field = descriptor->field(i);
    if (field->cpp_type() != FieldDescriptor::CPPTYPE_MESSAGE) continue;
    if (field->is_repeated()) {
      const int count = reflection->FieldSize(message, field);
      for (int j = 0; j < count; ++j) DropUnknownFields(*reflection->MutableRepeatedMessage(&message, field, j));
    } else if (reflection->HasField(message, field)) {
      DropUnknownFields(*reflection->MutableMessage(&message, field));
    }
  }
}

}  // namespace

bool MessageParser::Parse(const std::uint8_t* data, std::size_t size, google::protobuf::Message& message) {
  if (size > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
  if (!message.ParseFromArray(data, static_cast<int>(size))) return false;
  DropUnknownFields(message);
  return true;
}

bool MessageParser::Unpack(const google::protobuf::Any& any, google::protobuf::Message& message) {
  // Matched by the same rule that resolves the type (the text after the last
  // "/", or the whole URL), so a reply that resolves also unpacks; the
  // runtime's own UnpackTo insists on a "/".
  if (MessageTypes::TypeNameOf(any.type_url()) != message.GetDescriptor()->full_name()) return false;
  return Parse(reinterpret_cast<const std::uint8_t*>(any.value().data()), any.value().size(), message);
}

}  // namespace Networks
