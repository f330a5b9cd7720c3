/*
 * Turns a type into a readable class name, preferring the registered name over the demangled one,
 * and cuts full names to their last part.
 */
#include "framework/app/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "platform/core/ClassRegistry.h"

namespace {

std::string Demangle(const char* mangled) {
  int status = 0;
  const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                              &std::free);
  // A failed demangle falls back to the mangled name, so callers get some text either way.
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

}  // namespace

std::string TypeName(std::type_index type) {
  if (const ClassInfo* info = ClassRegistry::Find(type)) return info->name;
  return Demangle(type.name());
}

std::string_view ShortTypeName(std::string_view fullName) {
  const std::size_t colons = fullName.rfind("::");
  const std::size_t point = fullName.rfind('.');
  std::size_t start = 0;
  if (colons != std::string_view::npos) start = colons + 2;
  // The later separator wins: "A::B.C" gives 3, then 5, so "C".
  if (point != std::string_view::npos && point + 1 > start) start = point + 1;
  return fullName.substr(start);
}
