// Bundle archives (the zip after the prefix), including the manifest archive:
// opening never crashes, an archive that opens reads back every asset it
// names (it was checked whole when it opened), every asset path stays inside
// the archive, and the same bytes opened as a bundle load each named asset.
// A manifest that parses writes back as text that parses to the same text.
#include <set>
#include <string>
#include <vector>

#include "fuzz/FuzzRuntime.h"
#include "fuzz/FuzzTarget.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/AssetBundleManifest.h"
#include "platform/assets/BundleArchive.h"
#include "platform/assets/BundleFormat.h"
#include "platform/util/SafePath.h"

namespace {

void CheckManifest(const std::vector<std::uint8_t>& bytes) {
  const std::string text(bytes.begin(), bytes.end());
  const auto manifest = AssetBundleManifest::Parse(text, "fuzz.manifest");
  if (!manifest) return;
  const std::string json = manifest->ToJson();
  const auto again = AssetBundleManifest::Parse(json, "fuzz.manifest");
  FUZZ_CHECK(again && again->ToJson() == json);
  for (const std::string& bundle : manifest->GetAllAssetBundles()) {
    const std::vector<std::string> all = manifest->GetAllDependencies(bundle);
    FUZZ_CHECK(std::set<std::string>(all.begin(), all.end()).size() == all.size());
    for (const std::string& direct : manifest->GetDirectDependencies(bundle))
      FUZZ_CHECK(std::set<std::string>(all.begin(), all.end()).contains(direct));
  }
}

}  // namespace

FUZZ_TARGET(bundle_archive) {
  QuietConsole();
  std::string error;
  const auto archive = BundleArchive::Open(std::vector<std::uint8_t>(data, data + size), error);
  if (!archive) return 0;
  std::set<std::string> names;
  for (std::size_t i = 0; i < archive->assets().size(); ++i) {
    const BundleArchive::Asset& asset = archive->assets()[i];
    FUZZ_CHECK(names.insert(asset.name).second);
    FUZZ_CHECK(IsSafeRelativePath(asset.path));
    const auto bytes = archive->Read(i, error);
    FUZZ_CHECK(bytes.has_value());
    if (asset.name == BundleFormat::kManifestAsset) CheckManifest(*bytes);
  }

  FuzzRuntime runtime;
  Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory({data, size}, "fuzz.ab");
  FUZZ_CHECK(bundle);
  for (const BundleArchive::Asset& asset : archive->assets())
    if (!asset.scene) (void)bundle->LoadAsset(asset.name);
  bundle->Unload(true);
  return 0;
}
