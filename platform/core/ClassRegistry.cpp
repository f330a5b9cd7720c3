/*
 * Keeps one table of class descriptions, found by name or by C++ type, and answers questions about
 * inheritance by following base names. Add fills the table as the registration macros run during
 * static initialisation; lookups of a base happen later, on demand, so a derived class may be
 * registered before its base.
 */
#include "platform/core/ClassRegistry.h"

#include <map>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

namespace {

// byName owns the descriptions and byType borrows them. The unique_ptr keeps each address fixed.
struct Tables {
  std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> byName;
  std::map<std::type_index, ClassInfo*> byType;
};

// Registrations run from several source files in no fixed order, so the tables must be created by
// whichever call comes first.
Tables& Registry() {
  static Tables tables;
  return tables;
}

}  // namespace

ClassInfo& ClassRegistry::Add(ClassInfo info) {
  Tables& tables = Registry();
  // Copied out before info is moved into the table, as byType needs it afterwards.
  const std::type_index type = info.type;
  auto& slot = tables.byName[info.name];
  PLATFORM_ASSERT(!slot, "a class is registered twice under one name");
  slot = std::make_unique<ClassInfo>(std::move(info));
  tables.byType[type] = slot.get();
  return *slot;
}

const ClassInfo* ClassRegistry::Find(std::string_view name) {
  const Tables& tables = Registry();
  auto it = tables.byName.find(name);
  return it == tables.byName.end() ? nullptr : it->second.get();
}

const ClassInfo* ClassRegistry::Find(std::type_index type) {
  const Tables& tables = Registry();
  auto it = tables.byType.find(type);
  return it == tables.byType.end() ? nullptr : it->second;
}

// The order is that of the names, not of registration.
std::vector<const ClassInfo*> ClassRegistry::All() {
  std::vector<const ClassInfo*> all;
  for (const auto& [name, info] : Registry().byName) all.push_back(info.get());
  return all;
}

// A base name that is not registered gives nullptr as well, which ends the walks below.
const ClassInfo* ClassInfo::Base() const {
  return baseName.empty() ? nullptr : ClassRegistry::Find(baseName);
}

std::vector<const FieldInfo*> ClassInfo::AllFields() const {
  std::vector<const FieldInfo*> all;
  if (const ClassInfo* base = Base()) all = base->AllFields();
  for (const FieldInfo& field : fields) all.push_back(&field);
  return all;
}

// The search goes from this class upwards, so a field here hides a base field of the same name.
const FieldInfo* ClassInfo::FindField(std::string_view fieldName) const {
  for (const ClassInfo* info = this; info; info = info->Base())
    for (const FieldInfo& field : info->fields)
      if (field.name == fieldName) return &field;
  return nullptr;
}

bool ClassInfo::IsA(std::string_view className) const {
  for (const ClassInfo* info = this; info; info = info->Base())
    if (info->name == className) return true;
  return false;
}

PLATFORM_CLASS(Component, "Component", Object)
PLATFORM_CLASS(Behaviour, "Behaviour", Component)
PLATFORM_CLASS(Transform, "Transform", Component)
