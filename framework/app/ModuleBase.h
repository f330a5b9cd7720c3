#pragma once
// Long-lived application modules, registered by their exact class when they are
// created and notified of the application's lifecycle by ModuleDriver.
// Controls and models pair up through their registered fields (Control.h).
//
// Modules are created through Create<T>() only (the registration needs the
// concrete class, which a base constructor cannot see) and live for the whole
// run. A second module of one class logs "key exist! key:NAME==", stays in
// ModuleList, and throws DuplicateKeyError; ModuleMap keeps the first.

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/app/TypeName.h"

class ModuleBase {
 public:
  virtual ~ModuleBase() = default;
  ModuleBase(const ModuleBase&) = delete;
  ModuleBase& operator=(const ModuleBase&) = delete;

  virtual void OnAppInit() {}
  virtual void OnRestart() {}
  virtual void OnPrepFirstEnterScene() {}
  virtual void OnPostFirstEnterScene() {}
  virtual void OnClearScene() {}

  // Every module, in creation order.
  static const std::vector<ModuleBase*>& ModuleList();
  // The module of each exact class.
  static const std::unordered_map<std::type_index, ModuleBase*>& ModuleMap();

  // The module of exactly class T; throws KeyNotFoundError when there is none.
  template <class T>
  static T& Get() {
    return static_cast<T&>(ModuleOf(typeid(T)));
  }
  static ModuleBase& ModuleOf(std::type_index type);

  // Creates a T and registers it under T.
  template <class T, class... Args>
  static T& Create(Args&&... args) {
    static_assert(std::is_base_of_v<ModuleBase, T>, "modules derive from ModuleBase");
    auto module = std::make_unique<T>(std::forward<Args>(args)...);
    T& created = *module;
    Register(std::move(module), typeid(T), TypeName<T>());
    Pair(created, typeid(T));
    return created;
  }

 protected:
  ModuleBase() = default;

  static void Register(std::unique_ptr<ModuleBase> module, std::type_index key, const std::string& fullName);
  // Fills a control's "model" or a model's "control" field, when its class registers one.
  static void Pair(ModuleBase& module, std::type_index key);
};
