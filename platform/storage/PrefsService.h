#pragma once
// Runs the settings store inside a runtime: opens it from the runtime's data
// folder (in memory only without one), saves it about a second after its
// first unsaved change, on pause and on quit, and closes it with the runtime.

#include "platform/core/Runtime.h"

class PrefsService final : public RuntimeService {
 public:
  explicit PrefsService(Runtime& runtime);
  ~PrefsService() override;
  PrefsService(const PrefsService&) = delete;
  PrefsService& operator=(const PrefsService&) = delete;

  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  Runtime& runtime_;
  int hook_ = 0;
};
