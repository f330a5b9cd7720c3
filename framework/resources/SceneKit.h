#pragma once
// Switches the active scene to one loaded by path from its archive.

#include <functional>
#include <string>

#include "framework/app/SingletonMono.h"
#include "platform/core/Scene.h"

class SceneKit : public SingletonMono<SceneKit> {
 public:
  [[nodiscard]] static Scene ActiveScene();

  // Loads "Scenes/" + sceneName additively; once it is in, calls
  // onloadComplete, then unloads the active scene (and gives back its path's
  // handle) and makes the new one active. A scene that did not load leaves
  // the active one as it is; reloading the active scene's own name keeps its
  // path's handle, which the new copy uses.
  static void LoadSceneFromAssetBundle(const std::string& sceneName, std::function<void(Scene)> onloadComplete);
};
