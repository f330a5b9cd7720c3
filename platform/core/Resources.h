#pragma once
// Built-in resources: assets under <content>/resources, loaded by a path without
// extension ("Prefabs/Enemy" finds resources/Prefabs/Enemy.object.json).

#include <string>
#include <string_view>

#include "platform/core/Object.h"

class Resources {
 public:
  // The resource at path, or nullptr when there is none or it is not a T.
  template <class T = Object>
  static T* Load(std::string_view path) {
    return dynamic_cast<T*>(LoadObject(path));
  }
  static Object* LoadObject(std::string_view path);
  // The asset path a resource path stands for, or "" when no file matches.
  static std::string AssetPathOf(std::string_view path);
};
