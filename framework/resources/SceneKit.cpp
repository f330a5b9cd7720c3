/*
 * Loads a scene from its archive, hands it to the caller's callback while the old scene is still
 * active, then switches to it and unloads the old one.
 */
#include "framework/resources/SceneKit.h"

#include "framework/resources/ResourceManager.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/SceneManager.h"

namespace {

void SwitchTo(Scene loaded) {
  SceneKit::Instance();
  // A failed load arrives as an invalid scene, and the current one stays.
  if (!loaded.IsValid()) return;
  const Scene active = SceneManager::GetActiveScene();
  if (active == loaded) return;
  if (active.IsValid()) {
    // Scenes of one name share a handle, so giving it back would release the archive of the copy
    // just loaded.
    if (active.name() != loaded.name()) QV::ResourceManager::Instance().UnloadScene("Scenes/" + active.name());
    SceneManager::UnloadSceneAsync(active);
  }
  SceneManager::SetActiveScene(loaded);
}

}  // namespace

Scene SceneKit::ActiveScene() { return SceneManager::GetActiveScene(); }

void SceneKit::LoadSceneFromAssetBundle(const std::string& sceneName, std::function<void(Scene)> onloadComplete) {
  QV::ResourceManager::Instance().LoadScene("Scenes/" + sceneName, [onloadComplete](Scene scene) {
    if (onloadComplete) onloadComplete(scene);
    SwitchTo(scene);
  });
}

PLATFORM_CLASS(SceneKit, "SceneKit", Behaviour)
