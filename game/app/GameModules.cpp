/*
 * Creates the game's modules and then runs the framework's start-up hooks, in that order so that
 * the hooks find the modules in place.
 */
#include "game/app/GameModules.h"

#include "framework/app/ModuleBase.h"
#include "framework/app/ModuleDriver.h"
#include "game/props/EffectControl.h"
#include "game/ui/CameraControl.h"
#include "game/ui/StageControl.h"

namespace {

template <class T>
void CreateOnce() {
  // Looked up by type, so a second Start creates nothing new, though it runs the hooks again.
  if (!ModuleBase::ModuleMap().contains(typeid(T))) ModuleBase::Create<T>();
}

}  // namespace

void GameModules::Start() {
  CreateOnce<CameraControl>();
  CreateOnce<StageControl>();
  CreateOnce<EffectControl>();
  ModuleDriver::AppInit();
  ModuleDriver::PostFirstEnterScene();
}
