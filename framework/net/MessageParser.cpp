#include "framework/net/MessageParser.h"

#include "framework/net/MessageTypes.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/unknown_field_set.h>

#include <limits>
#include <vector>

namespace Networks {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;

// The message-typed fields of a descriptor. Looked up once per type and
// thread for the generated types (their descriptors live as long as the
// program); other descriptors are walked each time.
const std::vector<const FieldDescriptor*>& MessageFields(const Descriptor* descriptor,
                                                         std::vector<const FieldDescriptor*>& scratch) {
  struct Known {
    const Descriptor* descriptor;
    std::vector<const FieldDescriptor*> fields;
  };
  thread_local std::vector<Known> known;
  for (const Known& k : known)
    if (k.descriptor == descriptor) return k.fields;
  scratch.clear();
  for (int i = 0; i < descriptor->field_count(); ++i)
    if (descriptor->field(i)->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) scratch.push_back(descriptor->field(i));
  if (descriptor->file()->pool() != google::protobuf::DescriptorPool::generated_pool()) return scratch;
  known.push_back({descriptor, scratch});
  return known.back().fields;
}

// Message::DiscardUnknownFields lists every set field through reflection,
// which costs several times a small message's parse; this walks only the
// message-typed fields of the descriptor.
void DropUnknownFields(google::protobuf::Message& message) {
  const auto* reflection = message.GetReflection();
  if (!reflection->GetUnknownFields(message).empty()) reflection->MutableUnknownFields(&message)->Clear();
  std::vector<const FieldDescriptor*> scratch;
  for (const FieldDescriptor* field : MessageFields(message.GetDescriptor(), scratch)) {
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
