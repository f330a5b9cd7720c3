#pragma once
// What the load handles of resource and scene paths share: the path, the
// done state, and the one user of its archive's handle that a handle holds
// however many users it has itself. The user goes back when the handle's own
// last user leaves, or when the handle is discarded with users left.

#include <string>

#include "framework/resources/AssetBundleAsync.h"
#include "framework/resources/Async.h"

namespace QV {

class ArchiveUserAsync : public Async {
 public:
  [[nodiscard]] const std::string& resourcePath() const { return _resourcePath; }
  [[nodiscard]] AssetBundleAsync* assetBundleAsync() const { return assetBundleAsync_; }

  void Unload() override;
  [[nodiscard]] bool isDone() const override { return _isDone; }
  [[nodiscard]] float progress() const override { return _progress; }
  void OnNew() override;
  // Back in the pool with no users of its last use.
  void OnDelete() override;

  // Gives up the archive user this handle holds; an Unload too many must not
  // release it twice.
  void ReleaseArchive();

 protected:
  std::string _resourcePath;
  bool _isDone = false;
  float _progress = 0;
  AssetBundleAsync* assetBundleAsync_ = nullptr;  // the manager owns it
};

}  // namespace QV
