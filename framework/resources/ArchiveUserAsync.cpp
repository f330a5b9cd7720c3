/*
 * Returns a load handle's archive user once its own count is at zero, and resets the handle for
 * reuse.
 */
#include "framework/resources/ArchiveUserAsync.h"

#include "framework/resources/AssetBundleManager.h"

namespace QV {

void ArchiveUserAsync::Unload() {
  Async::Unload();
  if (refCount <= 0) ReleaseArchive();
}

void ArchiveUserAsync::ReleaseArchive() {
  if (!assetBundleAsync_) return;
  AssetBundleManager::Instance().Unload(assetBundleAsync_);
  assetBundleAsync_ = nullptr;
}

void ArchiveUserAsync::OnNew() {
  Async::OnNew();
  _isDone = false;
  _Current.Reset();
  _resourcePath.clear();
  _progress = 0;
  // Drops the pointer without releasing, so the user must have gone back before.
  assetBundleAsync_ = nullptr;
}

void ArchiveUserAsync::OnDelete() {
  Async::OnDelete();
  refCount = 0;
}

}  // namespace QV
