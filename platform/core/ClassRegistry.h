#pragma once
// The class registry: every registered class has a name, a base class, a
// factory and named serialisable fields. It serves scene and template loading,
// cloning, class lookup by name and the JSON record serializer.
//
// Register in the class's .cpp file:
//   PLATFORM_COMPONENT(Enemy, Damage, FIELD(speed), FIELD(hpBar))
//   PLATFORM_CLASS(QV::PoolManager, "QV.PoolManager", Behaviour, FIELD(pools))
//   PLATFORM_RECORD(PlayerData, FIELD(Level), FIELD(warriors), FIELD(gold))

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

class Object;
class Component;
class GameObject;
class ReadContext;
class WriteContext;
class CloneContext;

using Json = nlohmann::ordered_json;

enum class ClassKind { Component, Asset, Record, Plain };

struct FieldInfo {
  std::string name;
  // owner points at an instance of the registering class (as void*, already cast).
  std::function<void(const void* owner, Json& out, WriteContext&)> write;
  std::function<void(void* owner, const Json& in, ReadContext&)> read;
  std::function<void(const void* source, void* target, CloneContext&)> copy;
};

struct ClassInfo {
  std::string name;
  std::string baseName;
  ClassKind kind = ClassKind::Plain;
  std::type_index type = typeid(void);
  std::vector<FieldInfo> fields;  // this class's own, in declaration order
  // Casts an Object of this class (or derived) to the class's own pointer.
  std::function<void*(Object*)> fromObject;
  std::function<Component*(GameObject&)> addComponent;     // components
  std::function<std::unique_ptr<Object>()> createAsset;    // assets
  std::function<std::shared_ptr<void>()> createInstance;   // plain classes and records

  [[nodiscard]] const ClassInfo* Base() const;
  // Base classes' fields first, then this class's.
  [[nodiscard]] std::vector<const FieldInfo*> AllFields() const;
  [[nodiscard]] const FieldInfo* FindField(std::string_view fieldName) const;
  // True when this class is className or derives from it.
  [[nodiscard]] bool IsA(std::string_view className) const;
};

class ClassRegistry {
 public:
  static ClassInfo& Add(ClassInfo info);
  [[nodiscard]] static const ClassInfo* Find(std::string_view name);
  [[nodiscard]] static const ClassInfo* Find(std::type_index type);
  [[nodiscard]] static std::vector<const ClassInfo*> All();
  template <class T>
  [[nodiscard]] static const ClassInfo* Of() { return Find(std::type_index(typeid(T))); }
};

#include "platform/core/FieldCodec.h"

namespace registry_detail {

template <class T>
void* CastFromObject(Object* object) {
  if constexpr (std::is_base_of_v<Object, T>) {
    return dynamic_cast<T*>(object);
  } else {
    (void)object;
    return nullptr;
  }
}

template <class Self>
class Builder {
 public:
  explicit Builder(ClassInfo& info) : info_(info) {}
  template <class M>
  Builder& Field(const char* name, M Self::*member) {
    FieldInfo field;
    field.name = name;
    field.write = [member](const void* owner, Json& out, WriteContext& ctx) {
      FieldCodec<M>::Write(static_cast<const Self*>(owner)->*member, out, ctx);
    };
    field.read = [member](void* owner, const Json& in, ReadContext& ctx) {
      FieldCodec<M>::Read(static_cast<Self*>(owner)->*member, in, ctx);
    };
    field.copy = [member](const void* source, void* target, CloneContext& ctx) {
      FieldCodec<M>::Copy(static_cast<const Self*>(source)->*member,
                          static_cast<Self*>(target)->*member, ctx);
    };
    info_.fields.push_back(std::move(field));
    return *this;
  }

 private:
  ClassInfo& info_;
};

template <class T, class Base>
bool Register(ClassKind kind, const char* name, const char* baseName,
              const std::function<void(Builder<T>&)>& fields);

}  // namespace registry_detail

#define PLATFORM_CONCAT_INNER(a, b) a##b
#define PLATFORM_CONCAT(a, b) PLATFORM_CONCAT_INNER(a, b)
#define FIELD(member) builder.Field(#member, &Self::member)

// A component (or asset) class with its registered name, base class and fields.
#define PLATFORM_CLASS(Type, Name, BaseType, ...)                                     \
  namespace {                                                                         \
  [[maybe_unused]] const bool PLATFORM_CONCAT(registered_, __LINE__) =                \
      ::registry_detail::Register<Type, BaseType>(                                    \
          ::registry_detail::KindOf<Type>(), Name, #BaseType,                         \
          [](::registry_detail::Builder<Type>& builder) {                            \
            using Self [[maybe_unused]] = Type;                                       \
            (void)builder;                                                            \
            __VA_OPT__((void)(__VA_ARGS__);)                                          \
          });                                                                         \
  }
#define PLATFORM_COMPONENT(Type, BaseType, ...) PLATFORM_CLASS(Type, #Type, BaseType, __VA_ARGS__)
// A plain record (no base class) serialised by JsonRecord and usable as a field.
#define PLATFORM_RECORD_NAMED(Type, Name, ...) PLATFORM_CLASS(Type, Name, void, __VA_ARGS__)
#define PLATFORM_RECORD(Type, ...) PLATFORM_RECORD_NAMED(Type, #Type, __VA_ARGS__)

#include "platform/core/ClassRegistry.inl"
