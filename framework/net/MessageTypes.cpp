#include "framework/net/MessageTypes.h"

#include <string>

namespace Networks {

const google::protobuf::Descriptor* MessageTypes::Find(std::string_view fullName) {
  return google::protobuf::DescriptorPool::generated_pool()->FindMessageTypeByName(
      std::string(fullName));
}

std::string_view MessageTypes::TypeNameOf(std::string_view typeUrl) {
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
