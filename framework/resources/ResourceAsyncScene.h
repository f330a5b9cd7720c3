#pragma once
// The load handle of one scene path ("Scenes/<name>"). Every Load counts a
// user and starts one more additive load of the scene from its archive, so two
// loads give two copies. The handle holds one user of the archive's handle.
// A path the list does not name, or an archive that failed to open or lacks
// the scene, completes the handle with no scene after its message. Main
// thread only.

#include <functional>
#include <string>

#include "framework/resources/ArchiveUserAsync.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace QV {

class ResourceAsyncScene : public ArchiveUserAsync {
 public:
  using Completed = std::function<void(Scene scene)>;

  // The copy the last finished load made; invalid when it made none.
  [[nodiscard]] Scene SceneObject() const { return sceneObj; }
  void OnDelete() override;
  virtual void Load(const std::string& path, Completed loadCompleted);

 private:
  void LoadSceneFromBundle(bool first);
  static Routine _LoadAssetFromBundle(std::uint64_t ticket, std::string sceneName);
  void LoadComplete(Scene scene);

  Scene sceneObj;
  Completed loadCompleted;
};

}  // namespace QV
