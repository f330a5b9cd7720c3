// Object template files (*.object.json), loaded and cloned.
#include "fuzz/FuzzRuntime.h"
#include "fuzz/FuzzTarget.h"
#include "platform/core/AssetDatabase.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"

FUZZ_TARGET(template) {
  FuzzRuntime runtime;
  FuzzRuntime::Write("templates/Fuzz.object.json", {data, size});
  // A null or an asset of another type fails the cast, so only input that loads as a GameObject
  // gets cloned.
  if (auto* root = dynamic_cast<GameObject*>(AssetDatabase::Load("templates/Fuzz.object.json"))) Instantiate(*root);
  return 0;
}
