#pragma once
// AssetBundleCreateRequest: an archive opening in progress. A stepped routine
// waits for it with `co_await request` (or a Ref to it); `completed` is called
// once, on the main thread, when the bundle is open or has failed to open.

#include "platform/assets/AssetBundle.h"
#include "platform/core/AsyncOperation.h"
#include "platform/util/Multicast.h"

class AssetBundleCreateRequest : public AsyncOperation {
 public:
  // The opened bundle; empty while loading and after a failure.
  [[nodiscard]] Ref<AssetBundle> assetBundle() const { return assetBundle_; }
  Multicast<AssetBundleCreateRequest&> completed;

  // Called by the registry when the worker's result has been taken on.
  void Finish(Ref<AssetBundle> bundle) {
    assetBundle_ = bundle;
    Complete();
    completed(*this);
  }

 private:
  Ref<AssetBundle> assetBundle_;
};
