#pragma once
// Full class names: the class registry's name ("QV.PoolManager") for a
// registered class, else the compiler's readable name ("QV::PoolManager").

#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

std::string TypeName(std::type_index type);

template <class T>
std::string TypeName() {
  return TypeName(std::type_index(typeid(T)));
}

// The name without its namespaces: everything up to the last "." or "::" removed.
std::string_view ShortTypeName(std::string_view fullName);
