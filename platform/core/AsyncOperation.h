#pragma once
// AsyncOperation: a load or unload that completes across frames. A stepped
// routine waits for it with `co_await operation` (or a Ref to it).

#include <functional>

#include "platform/core/Object.h"

class AsyncOperation : public Object {
 public:
  [[nodiscard]] bool isDone() const { return isDone_; }
  [[nodiscard]] float progress() const { return progress_; }
  [[nodiscard]] bool keepWaiting() const { return !isDone_; }
  // When false, a finished scene load waits at 0.9 progress before it activates.
  bool allowSceneActivation = true;

  void Complete() {
    progress_ = 1.0f;
    isDone_ = true;
  }
  void SetProgress(float progress) { progress_ = progress; }

 private:
  bool isDone_ = false;
  float progress_ = 0.0f;
};
