#pragma once
// Registered fields that point at modules ("model" of a control, "control" of
// a model). They are filled by the pairing when a module is created, never
// read from data; written out they give the class name of the module.

#include <string>
#include <type_traits>

#include "framework/app/ModuleBase.h"
#include "platform/core/ClassRegistry.h"

// The read context of the pairing: Create makes a new module of the field's
// class, Lookup takes the registered one.
class ModulePairing : public ReadContext {
 public:
  enum class Mode { Create, Lookup };
  explicit ModulePairing(Mode mode_) : mode(mode_) {}
  Mode mode;
};

template <class T>
struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<ModuleBase, T>>> {
  static void Write(T* const& value, Json& out, WriteContext&) {
    out = value == nullptr ? Json(nullptr) : Json(TypeName(typeid(*value)));
  }
  static void Read(T*& value, const Json&, ReadContext& ctx) {
    const auto* pairing = dynamic_cast<const ModulePairing*>(&ctx);
    if (pairing == nullptr) ctx.Fail("a module field is set when its module is created, not read from data");
    if (pairing->mode == ModulePairing::Mode::Lookup) {
      value = &ModuleBase::Get<T>();
    } else if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
      value = &ModuleBase::Create<T>();
    } else {
      ctx.Fail("the module class " + TypeName<T>() + " cannot be created");
    }
  }
  static void Copy(T* const& source, T*& target, CloneContext&) { target = source; }
};
