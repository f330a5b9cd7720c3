#pragma once
// The load handle of one bundle archive, W/Android/<bundleUrl>, shared by all
// its users and pooled.
//
// Counting: Load(bundleUrl) adds a user to this handle and, through Load(), to
// every handle it depends on (the manifest lists direct and indirect ones, so
// an archive reached along two paths counts twice); Unload walks the same
// graph back. The first Load also takes a user of each dependency from the
// manager and starts the routine that waits for them and then opens the file
// from byte 16 off the main thread.
//
// A handle given back while its archive is still opening is in the pool at
// once; the late completion finds its ticket gone and unloads the archive it
// opened, so the handle's next user is never touched. A name that would leave
// the platform folder is refused: the handle is done at once with no archive.
// Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/resources/Async.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/AssetBundleCreateRequest.h"
#include "platform/core/Routine.h"

namespace QV {

class AssetBundleAsync : public Async {
 public:
  Ref<AssetBundle> assetbundle;
  // Handles of every archive this one depends on, in manifest order. The
  // manager owns them; each holds at least the users this handle gave it.
  std::vector<AssetBundleAsync*> denpentBundles;

  // Counted load of this archive (the manager's entry point).
  void Load(const std::string& bundleUrl);
  void Load() override;
  void Unload() override;
  [[nodiscard]] bool isDone() const override { return _isDone; }
  [[nodiscard]] float progress() const override { return _progress; }
  [[nodiscard]] const std::string& bundleUrl() const { return _bundleUrl; }
  // The file opening in progress (or done), once the dependencies are in.
  [[nodiscard]] const Ref<AssetBundleCreateRequest>& request() const { return req; }

  void OnCreate() override;
  void OnNew() override;
  // A handle comes back with no users (an Unload too many would otherwise
  // carry a negative count to its next user) and no archive.
  void OnDelete() override;

 private:
  static Routine _Load(std::uint64_t ticket, std::string path);
  void OnLoadCompleted(AssetBundleCreateRequest& asyncOperation);
  void LoadDependent(const std::vector<std::string>& depdent);
  void TryUnloadAssetbunle();
  [[nodiscard]] bool DependenciesDone() const;

  bool _isDone = false;
  Ref<AssetBundleCreateRequest> req;
  float _progress = 0;  // reset to 0 and not updated
  bool _hasLoad = false;
  std::string _bundleUrl;
};

}  // namespace QV
