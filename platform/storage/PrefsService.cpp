/*
 * Ties the settings store to a runtime's lifetime by opening it, updating it from a frame hook and
 * closing it.
 */
#include "platform/storage/PrefsService.h"

#include "platform/core/FrameHooks.h"
#include "platform/storage/Prefs.h"

namespace {
// The comma operator gives the constant a value, so the registration runs during static
// initialisation.
const bool registered = (Runtime::AddStandingService([](Runtime& runtime) { runtime.Service<PrefsService>(); }), true);
}  // namespace

PrefsService::PrefsService(Runtime& runtime) : runtime_(runtime) {
  if (!runtime.options().dataFolder.empty()) Prefs::Open(runtime.options().dataFolder);
  hook_ = runtime.AddFrameHook(FrameStage::EndOfFrame, [](float dt) { Prefs::Update(dt); },
                               FrameHookOrder::kSettingsAutosave);
}

PrefsService::~PrefsService() {
  // Removed first, so the hook is gone before the store closes.
  runtime_.RemoveFrameHook(hook_);
  if (Prefs::IsOpen()) Prefs::Close();
}

void PrefsService::OnApplicationPause(bool paused) {
  if (paused) Prefs::Save();
}

void PrefsService::OnApplicationQuit() { Prefs::Save(); }
