/*
 * Finds generated message types by name and makes empty messages of them, through the protobuf
 * runtime's generated pool and factory. A packed message's type URL goes through TypeNameOf and
 * Find to a descriptor, from which New makes an object; Prepare walks the protocol's files so that
 * the lazily built parts exist beforehand.
 */
#include "framework/net/MessageTypes.h"

#include <google/protobuf/unknown_field_set.h>

#include <mutex>
#include <string>

namespace Networks {
namespace {

// The protocol's definition files, as compiled (bare file names).
constexpr const char* kProtocolFiles[] = {
    "result.proto",        "login_req.proto",       "login_res.proto",      "account_vo.proto",
    "player_vo.proto",     "level_enter_req.proto", "level_enter_res.proto", "level_end_battle_req.proto",
    "level_end_battle_res.proto", "level_info_res.proto",
};

// Asking for the prototype and its reflection is what builds them; the answers are dropped.
void PrepareMessage(const google::protobuf::Descriptor* type) {
  const auto* prototype = google::protobuf::MessageFactory::generated_factory()->GetPrototype(type);
  if (prototype != nullptr) (void)prototype->GetReflection();
  // Field types resolve lazily too.
  for (int i = 0; i < type->field_count(); ++i) (void)type->field(i)->cpp_type();
  for (int i = 0; i < type->nested_type_count(); ++i) PrepareMessage(type->nested_type(i));
}

void PrepareFile(const google::protobuf::FileDescriptor* file) {
  // The pool answers null for a file name it does not hold, and such a file is skipped.
  if (file == nullptr) return;
  // Imports cannot form a cycle, so the recursion ends; a file imported twice is merely walked
  // twice.
  for (int i = 0; i < file->dependency_count(); ++i) PrepareFile(file->dependency(i));
  for (int i = 0; i < file->message_type_count(); ++i) PrepareMessage(file->message_type(i));
}

}  // namespace

void MessageTypes::Prepare() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (const char* file : kProtocolFiles) {
      PrepareFile(google::protobuf::DescriptorPool::generated_pool()->FindFileByName(file));
    }
    (void)google::protobuf::UnknownFieldSet::default_instance();
  });
}

const google::protobuf::Descriptor* MessageTypes::Find(std::string_view fullName) {
  return google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(
      std::string(fullName));
}

std::string_view MessageTypes::TypeNameOf(std::string_view typeUrl) {
  // "host/LoginRes" gives "LoginRes" and "host/" gives an empty name. The result points into
  // typeUrl's characters and must not outlive them.
  const auto slash = typeUrl.rfind('/');
  return slash == std::string_view::npos ? typeUrl : typeUrl.substr(slash + 1);
}

const google::protobuf::Descriptor* MessageTypes::Resolve(const google::protobuf::Any& any) {
  return Find(TypeNameOf(any.type_url()));
}

std::unique_ptr<google::protobuf::Message> MessageTypes::New(
    const google::protobuf::Descriptor* type) {
  if (type == nullptr) return nullptr;
  const auto* prototype = google::protobuf::MessageFactory::generated_factory()->GetPrototype(type);
  return prototype == nullptr ? nullptr : std::unique_ptr<google::protobuf::Message>(prototype->New());
}

}  // namespace Networks
