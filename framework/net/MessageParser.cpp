#include "framework/net/MessageParser.h"

#include "framework/net/MessageTypes.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>
#include <google/protobuf/unknown_field_set.h>

#include <atomic>
#include <limits>
#include <memory>
#include <mutex>
#include <typeinfo>
#include <vector>

namespace Networks {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;

// What dropping needs of a generated message type: its reflection and its
// message-typed fields, found by the message's C++ type, so that a message
// costs no descriptor lookup (each one passes a once-only guard). A version is
// never changed once published: readers load the newest without a lock, and a
// type seen for the first time publishes a copy with it added, which keeps the
// older versions (the generated types are few and live as long as the program).
struct TypeFacts {
  const std::type_info* type;
  const google::protobuf::Reflection* reflection;
  std::vector<const FieldDescriptor*> messageFields;
  bool generated = false;
};
struct KnownTypes {
  std::vector<TypeFacts> types;
  std::unique_ptr<const KnownTypes> older;

  [[nodiscard]] const TypeFacts* Find(const std::type_info& type) const {
    for (const TypeFacts& t : types)
      if (t.type == &type) return &t;
    return nullptr;
  }
};
std::atomic<const KnownTypes*> knownTypes{nullptr};
std::mutex publishing;

TypeFacts FactsOf(const google::protobuf::Message& message) {
  TypeFacts facts{&typeid(message), message.GetReflection(), {}};
  const Descriptor* descriptor = message.GetDescriptor();
  for (int i = 0; i < descriptor->field_count(); ++i)
    if (descriptor->field(i)->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE)
      facts.messageFields.push_back(descriptor->field(i));
  return facts;
}

// Whether message is an instance of the generated class of its type (not,
// say, a dynamic message, whose C++ type is shared by many message types).
bool IsGenerated(const google::protobuf::Message& message) {
  const Descriptor* descriptor = message.GetDescriptor();
  if (descriptor->file()->pool() != google::protobuf::DescriptorPool::generated_pool()) return false;
  const google::protobuf::Message* prototype =
      google::protobuf::MessageFactory::generated_factory()->GetPrototype(descriptor);
  return prototype != nullptr && typeid(*prototype) == typeid(message);
}

// The kept facts of message's type, or null when it was not seen yet or is
// not a generated type.
const TypeFacts* KnownFacts(const google::protobuf::Message& message) {
  const KnownTypes* known = knownTypes.load(std::memory_order_acquire);
  return known != nullptr ? known->Find(typeid(message)) : nullptr;
}

// The facts of message's type: kept for the generated types, made into
// scratch each time for any other.
const TypeFacts& Facts(const google::protobuf::Message& message, TypeFacts& scratch) {
  const std::type_info& type = typeid(message);
  if (const TypeFacts* t = KnownFacts(message)) return *t;
  if (!IsGenerated(message)) return scratch = FactsOf(message);
  std::lock_guard lock(publishing);
  const KnownTypes* current = knownTypes.load(std::memory_order_acquire);
  if (current != nullptr)
    if (const TypeFacts* t = current->Find(type)) return *t;
  auto next = std::make_unique<KnownTypes>();
  if (current != nullptr) next->types = current->types;
  next->types.push_back(FactsOf(message));
  next->types.back().generated = true;
  next->older.reset(current);
  const KnownTypes* published = next.release();
  knownTypes.store(published, std::memory_order_release);
  return published->types.back();
}

// Whether a generated message may hold undeclared fields of its own: they
// live in a container that its metadata points to only once one was needed.
// Reading the flag costs far less than the reflection's accessor, an
// out-of-line call through the type's layout.
struct Metadata : google::protobuf::MessageLite {
  static bool MayHoldUnknownFields(const google::protobuf::MessageLite& message) {
    return (message.*(&Metadata::_internal_metadata_)).have_unknown_fields();
  }
};

// Message::DiscardUnknownFields lists every set field through reflection,
// which costs several times a small message's parse; this walks only the
// message-typed fields of the descriptor.
void DropUnknownFields(google::protobuf::Message& message);

void DropUnknownFields(google::protobuf::Message& message, const TypeFacts& facts) {
  const auto* reflection = facts.reflection;
  if ((!facts.generated || Metadata::MayHoldUnknownFields(message)) &&
      !reflection->GetUnknownFields(message).empty()) {
    reflection->MutableUnknownFields(&message)->Clear();
  }
  for (const FieldDescriptor* field : facts.messageFields) {
    if (field->is_repeated()) {
      const int count = reflection->FieldSize(message, field);
      for (int j = 0; j < count; ++j) DropUnknownFields(*reflection->MutableRepeatedMessage(&message, field, j));
    } else if (reflection->HasField(message, field)) {
      DropUnknownFields(*reflection->MutableMessage(&message, field));
    }
  }
}

// A type met for the first time, or not a generated one, takes this way.
[[gnu::noinline]] void DropUnknownFieldsOfNewType(google::protobuf::Message& message) {
  TypeFacts scratch;
  DropUnknownFields(message, Facts(message, scratch));
}

void DropUnknownFields(google::protobuf::Message& message) {
  if (const TypeFacts* facts = KnownFacts(message)) {
    DropUnknownFields(message, *facts);
  } else {
    DropUnknownFieldsOfNewType(message);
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
