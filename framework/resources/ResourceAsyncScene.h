#pragma once
// The load handle of one scene path ("Scenes/<name>"). Every Load counts a
// user and starts one more additive load of the scene from its archive, so two
// loads give two copies. The handle holds one user of the archive's handle.
// A path the list does not name, or an archive that failed to open or lacks
// the scene, completes the handle with no scene after its message. Main
// thread only.

#include <functional>
#include <string>

#include "framework/resources/AssetBundleAsync.h"
#include "framework/resources/Async.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace QV {

class ResourceAsyncScene : public Async {
 public:
  using Completed = std::function<void(Scene scene)>;

  [[nodiscard]] const std::string& resourcePath() const { return _resourcePath; }
  // The copy the last finished load made; invalid when it made none.
  [[nodiscard]] Scene SceneObject() const { return sceneObj; }
  [[nodiscard]] AssetBundleAsync* assetBundleAsync() const { return assetBundleAsync_; }

  void Unload() override;
  [[nodiscard]] bool isDone() const override { return _isDone; }
  [[nodiscard]] float progress() const override { return _progress; }
  void OnNew() override;
  void OnDelete() override;
  virtual void Load(const std::string& path, Completed loadCompleted);

  // Gives up the archive user this handle holds (a handle discarded with
  // users left must not keep its archive forever).
  void ReleaseArchive();

 private:
  void LoadSceneFromBundle(bool first);
  static Routine _LoadAssetFromBundle(std::uint64_t ticket, std::string sceneName);
  void LoadComplete(Scene scene);

  std::string _resourcePath;
  Scene sceneObj;
  bool _isDone = false;
  float _progress = 0;
  AssetBundleAsync* assetBundleAsync_ = nullptr;  // the manager owns it
  Completed loadCompleted;
};

}  // namespace QV
