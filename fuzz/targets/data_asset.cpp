// Data-asset files (*.asset.json) of any registered asset class.
#include "fuzz/FuzzRuntime.h"
#include "fuzz/FuzzTarget.h"
#include "platform/core/AssetDatabase.h"

FUZZ_TARGET(data_asset) {
  FuzzRuntime runtime;
  FuzzRuntime::Write("tuning/Fuzz.asset.json", {data, size});
  (void)AssetDatabase::Load("tuning/Fuzz.asset.json");
  return 0;
}
