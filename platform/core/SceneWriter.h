#pragma once
// Writes scene objects in the scene-file form SceneLoader reads (see there):
// every registered field of every component, references as paths inside the
// written hierarchy or as asset paths.

#include <vector>

#include "platform/core/ClassRegistry.h"

class GameObject;

class SceneWriter {
 public:
  // {"objects": [...]} for these roots.
  static Json WriteScene(const std::vector<GameObject*>& roots);
  // One object with its children (the template-file form).
  static Json WriteObject(const GameObject& root);
};
