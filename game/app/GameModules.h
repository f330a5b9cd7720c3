#pragma once
// GameModules: the game's module driver. At application start it creates each
// of the game's modules once (CameraControl, StageControl, EffectControl) and calls OnAppInit
// of every module in ModuleList order. The engine has loaded the first scene
// by then, so the modules find its objects; OnPostFirstEnterScene follows.

class GameModules {
 public:
  // Creates the modules not created yet and runs the start-up hooks.
  static void Start();
};
