#pragma once
// Classes by name and by base class, over the class registry.
//
// Every class of the program registers in one registry, which stands for the
// game-script module "Game"; module names that name no module are skipped.
// Names are the registry's full names ("QV.PoolManager").

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/app/Singleton.h"

struct ClassInfo;

// A class name that is empty.
class TypeNameError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class AssemblyUtility : public Singleton<AssemblyUtility> {
 public:
  static constexpr std::string_view kGameModule = "Game";
  // The modules searched by default: the game-script module.
  static inline std::vector<std::string> AssemblyNames{std::string(kGameModule)};

  // Full names of the concrete classes in the named modules that are typeBase
  // or derive from it, sorted ascending. A class is concrete when the registry
  // can create it.
  std::vector<std::string> GetTypeNames(const ClassInfo& typeBase) const;
  std::vector<std::string> GetTypeNames(const ClassInfo& typeBase, const std::vector<std::string>& assemblyNames) const;

  // The class of that full name, or null. An empty name throws TypeNameError
  // "Type name is invalid.".
  const ClassInfo* GetType(std::string_view typeName) const;
  const ClassInfo* GetType(std::string_view typeName, std::string_view assemblyName) const;
};
