/*
 * Each function hands one ModuleBase hook to NotifyAll, which calls it module by module; a hook
 * that throws ends the pass.
 */
#include "framework/app/ModuleDriver.h"

#include "framework/app/ModuleBase.h"

namespace {

// By index, re-reading the length: a hook may create modules.
template <class Hook>
void NotifyAll(Hook hook) {
  // A reference to the live list; indexing stays valid when a new module makes the vector
  // reallocate.
  const auto& modules = ModuleBase::ModuleList();
  for (std::size_t i = 0; i < modules.size(); ++i) (modules[i]->*hook)();
}

}  // namespace

void ModuleDriver::AppInit() { NotifyAll(&ModuleBase::OnAppInit); }
void ModuleDriver::Restart() { NotifyAll(&ModuleBase::OnRestart); }
void ModuleDriver::PrepFirstEnterScene() { NotifyAll(&ModuleBase::OnPrepFirstEnterScene); }
void ModuleDriver::PostFirstEnterScene() { NotifyAll(&ModuleBase::OnPostFirstEnterScene); }
void ModuleDriver::ClearScene() { NotifyAll(&ModuleBase::OnClearScene); }
