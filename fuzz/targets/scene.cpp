// Scene files (*.scene.json) as the scene manager loads them.
#include "fuzz/FuzzRuntime.h"
#include "fuzz/FuzzTarget.h"
#include "platform/core/SceneManager.h"

FUZZ_TARGET(scene) {
  FuzzRuntime runtime;
  FuzzRuntime::Write("scenes/Fuzz.scene.json", {data, size});
  SceneManager::LoadScene("Fuzz");
  return 0;
}
