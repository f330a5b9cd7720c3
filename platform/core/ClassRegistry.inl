#pragma once
// Template parts of the class registry; included by ClassRegistry.h.

#include "platform/core/GameObject.h"

namespace registry_detail {

template <class T>
constexpr ClassKind KindOf() {
  if constexpr (std::is_base_of_v<Component, T>) return ClassKind::Component;
  else if constexpr (std::is_base_of_v<Object, T>) return ClassKind::Asset;
  else return ClassKind::Record;
}

// A base named in a namespace ("QV::Pool") is registered under its dotted name.
inline std::string DottedName(std::string_view name) {
  std::string dotted;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name.compare(i, 2, "::") == 0) {
      dotted += '.';
      ++i;
    } else {
      dotted += name[i];
    }
  }
  return dotted;
}

template <class T, class Base>
bool Register(ClassKind kind, const char* name, const char* baseName,
              const std::function<void(Builder<T>&)>& fields) {
  ClassInfo info;
  info.name = name;
  info.baseName = std::is_same_v<Base, void> ? "" : DottedName(baseName);
  info.kind = kind;
  info.type = std::type_index(typeid(T));
  info.fromObject = &CastFromObject<T>;
  if constexpr (std::is_base_of_v<Component, T>) {
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info.addComponent = [](GameObject& go) -> Component* { return &go.AddComponent<T>(); };
  } else if constexpr (std::is_base_of_v<Object, T>) {
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
      info.createAsset = [] { return std::unique_ptr<Object>(std::make_unique<T>()); };
  } else if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    info.createInstance = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
  }
  ClassInfo& added = ClassRegistry::Add(std::move(info));
  Builder<T> builder(added);
  fields(builder);
  return true;
}

}  // namespace registry_detail
