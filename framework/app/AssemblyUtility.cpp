/*
 * Answers class queries from the one ClassRegistry. Module names act only as a filter in
 * GetTypeNames, while GetType accepts one and ignores it; the shorter overloads fill in
 * AssemblyNames.
 */
#include "framework/app/AssemblyUtility.h"

#include <algorithm>

#include "platform/core/ClassRegistry.h"

namespace {

// One factory of the three is enough, whether the class is made as a component, an asset or a
// plain instance.
bool IsConcrete(const ClassInfo& info) {
  return static_cast<bool>(info.addComponent) || static_cast<bool>(info.createAsset) ||
         static_cast<bool>(info.createInstance);
}

bool IsModule(std::string_view assemblyName) { return assemblyName == AssemblyUtility::kGameModule; }

}  // namespace

std::vector<std::string> AssemblyUtility::GetTypeNames(const ClassInfo& typeBase) const {
  return GetTypeNames(typeBase, AssemblyNames);
}

std::vector<std::string> AssemblyUtility::GetTypeNames(const ClassInfo& typeBase,
                                                       const std::vector<std::string>& assemblyNames) const {
  std::vector<std::string> names;
  for (const std::string& assemblyName : assemblyNames) {
    // Each "Game" entry adds the whole registry's matches, so a list naming it twice yields each
    // name twice, and an empty list yields none.
    if (!IsModule(assemblyName)) continue;
    for (const ClassInfo* info : ClassRegistry::All()) {
      if (IsConcrete(*info) && info->IsA(typeBase.name)) names.push_back(info->name);
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}

const ClassInfo* AssemblyUtility::GetType(std::string_view typeName) const {
  // AssemblyNames can be changed by callers, so an empty list is checked before its first entry is
  // read.
  return GetType(typeName, AssemblyNames.empty() ? std::string_view() : std::string_view(AssemblyNames[0]));
}

const ClassInfo* AssemblyUtility::GetType(std::string_view typeName, std::string_view assemblyName) const {
  if (typeName.empty()) throw TypeNameError("Type name is invalid.");
  // The framework, the platform and the game share the registry, so the
  // search of the named module finds nothing the first lookup did not.
  (void)assemblyName;
  return ClassRegistry::Find(typeName);
}
