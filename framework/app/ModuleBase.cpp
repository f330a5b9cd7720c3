/*
 * Keeps the process-wide module registry and links controls with models. ModuleBase::Create calls
 * Register and then Pair, and that order matters: a control being paired creates its model, whose
 * own pairing looks the control up in the map.
 */
#include "framework/app/ModuleBase.h"

#include "framework/app/Control.h"
#include "framework/app/Model.h"
#include "framework/util/KeyErrors.h"
#include "platform/console/Console.h"
#include "platform/core/ClassRegistry.h"

namespace {

// The list and map point into owned, whose unique_ptrs keep each module's address fixed as the
// vector grows.
struct Registry {
  std::vector<std::unique_ptr<ModuleBase>> owned;
  std::vector<ModuleBase*> list;
  std::unordered_map<std::type_index, ModuleBase*> map;
};

Registry& Modules() {
  static Registry registry;
  return registry;
}

}  // namespace

const std::vector<ModuleBase*>& ModuleBase::ModuleList() { return Modules().list; }

const std::unordered_map<std::type_index, ModuleBase*>& ModuleBase::ModuleMap() { return Modules().map; }

ModuleBase& ModuleBase::ModuleOf(std::type_index type) {
  const auto& map = Modules().map;
  const auto it = map.find(type);
  if (it == map.end()) throw KeyNotFoundError("no module of class " + TypeName(type) + " is registered");
  return *it->second;
}

void ModuleBase::Register(std::unique_ptr<ModuleBase> module, std::type_index key, const std::string& fullName) {
  Registry& registry = Modules();
  const bool exists = registry.map.contains(key);
  if (exists) Console::Error("key exist! key:" + fullName + "==");
  ModuleBase* added = module.get();
  registry.owned.push_back(std::move(module));
  registry.list.push_back(added);
  // Thrown after the module is owned and listed, so a duplicate stays alive and still receives
  // lifecycle hooks, but Create never reaches Pair for it.
  if (exists) throw DuplicateKeyError("a module of class " + fullName + " is already registered");
  registry.map.emplace(key, added);
}

void ModuleBase::Pair(ModuleBase& module, std::type_index key) {
  const ClassInfo* info = ClassRegistry::Find(key);
  if (info == nullptr) return;
  const bool isControl = dynamic_cast<Control*>(&module) != nullptr;
  const bool isModel = dynamic_cast<Model*>(&module) != nullptr;
  const FieldInfo* field = isControl ? info->FindField("model") : (isModel ? info->FindField("control") : nullptr);
  if (field == nullptr) return;
  // For a StageControl with a StageModel field, Create mode makes the model; the model's nested
  // Pair uses Lookup and finds that same control.
  ModulePairing pairing(isControl ? ModulePairing::Mode::Create : ModulePairing::Mode::Lookup);
  // The registered accessors take the object of the registering class itself.
  field->read(dynamic_cast<void*>(&module), Json(), pairing);
}

PLATFORM_RECORD_NAMED(ModuleBase, "ModuleBase")
PLATFORM_CLASS(Control, "Control", ModuleBase)
PLATFORM_CLASS(Model, "Model", ModuleBase)
