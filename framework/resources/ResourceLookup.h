#pragma once
// What the resource and scene handles need of the resource manager, without
// including it: the path lookup (with its messages) and the component their
// routines run on.

#include <string>

#include "framework/resources/ResourcePath.h"
#include "framework/resources/ResourcePathConfig.h"

class Behaviour;

namespace QV {

class ResourceLookup {
 public:
  // The path list's entry of a path; false, after "can't load asset at
  // path:" + path, when the list does not name it, or after a refusal when
  // its asset name would leave its archive's folder.
  static bool Find(const std::string& path, ResourcePath& entry);
  // The resource manager's component.
  static Behaviour& Host();
};

}  // namespace QV
