#pragma once
// Calls the lifecycle hooks of every module in ModuleList order. The
// application calls each at the moment its name gives; modules created by a
// hook are notified in the same pass.

class ModuleDriver {
 public:
  static void AppInit();
  static void Restart();
  static void PrepFirstEnterScene();
  static void PostFirstEnterScene();
  static void ClearScene();
};
