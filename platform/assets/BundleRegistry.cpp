#include "platform/assets/BundleRegistry.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "platform/assets/BundleArchive.h"
#include "platform/assets/BundleFormat.h"
#include "platform/console/Console.h"
#include "platform/core/AssetDatabase.h"
#include "platform/core/FrameHooks.h"
#include "platform/core/SceneManager.h"

namespace {

// Older requests beyond this many are dropped once done.
constexpr std::size_t kKeptRequests = 64;

// Openings read whole files; a few at once is all a disk or a cache serves.
int OpeningThreads() { return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)); }

// libzip turns every entry's date into a time_t with mktime, and while TZ is
// unset the C library stats the zone file again on each call (under a
// process-wide lock the opening threads then queue for). Naming the same zone
// file in TZ makes it read once. Runs on the main thread before any opening.
void PinTimeZone() {
  static const bool pinned = setenv("TZ", ":/etc/localtime", 0) == 0;
  (void)pinned;
}

}  // namespace

BundleRegistry::BundleRegistry(Runtime& runtime)
    : runtime_(runtime), workers_("qv-bundle-open", OpeningThreads()) {
  PinTimeZone();
  hook_ = runtime.AddFrameHook(FrameStage::Clock, [this](float) { CollectFinished(); }, FrameHookOrder::kBundleOpenings);
  assetSource_ = AssetDatabase::AddAssetSource([this](std::string_view path) -> Object* {
    for (const Ref<AssetBundle>& bundle : Bundles())
      if (Object* asset = bundle ? bundle->LoadAssetByPath(path) : nullptr) return asset;
    return nullptr;
  });
  sceneSource_ = SceneManager::AddSceneSource(
      [this](std::string_view name, std::string& fileName) -> std::optional<std::string> {
        std::string text;
        for (const auto& bundle : bundles_)
          if (bundle->ReadScene(name, text, fileName)) return text;
        return std::nullopt;
      });
}

// The runtime is tearing its services down: the other services may be gone
// already, so the sources stay registered (nothing asks them any more) and
// assets are left to their owners. The workers finish the openings still
// queued as they are destroyed.
BundleRegistry::~BundleRegistry() { runtime_.RemoveFrameHook(hook_); }

std::unique_ptr<BundleArchive> BundleRegistry::OpenFile(const std::filesystem::path& file, std::uint64_t offset,
                                                        std::string& error) {
  std::error_code status;
  std::ifstream in;
  if (std::filesystem::is_regular_file(file, status)) in.open(file, std::ios::binary | std::ios::ate);
  const std::streamoff end = in ? std::streamoff(in.tellg()) : -1;
  if (end < 0) {
    error = "no such file or it cannot be read";
    return nullptr;
  }
  const auto size = std::uint64_t(end);
  if (size <= offset) {
    error = "the file has " + std::to_string(size) + " bytes, none after the offset " + std::to_string(offset);
    return nullptr;
  }
  if (offset >= BundleFormat::kPrefixSize) {
    std::array<std::uint8_t, BundleFormat::kPrefixSize> prefix{};
    in.seekg(std::streamoff(offset - BundleFormat::kPrefixSize));
    in.read(reinterpret_cast<char*>(prefix.data()), prefix.size());
    error = in ? BundleFormat::PrefixError(prefix) : "reading the file failed";
    if (!error.empty()) return nullptr;
  }
  std::vector<std::uint8_t> bytes(size - offset);
  in.seekg(std::streamoff(offset));
  in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!in) {
    error = "reading the file failed";
    return nullptr;
  }
  return BundleArchive::Open(std::move(bytes), error);
}

void BundleRegistry::ReportOpenFailure(const std::string& source, const std::string& error) {
  Console::Error("AssetBundle: cannot load \"" + source + "\": " + error);
}

Ref<AssetBundle> BundleRegistry::Adopt(std::unique_ptr<BundleArchive> archive) {
  bundles_.push_back(std::make_unique<AssetBundle>(std::move(archive)));
  return Ref<AssetBundle>(bundles_.back().get());
}

Ref<AssetBundleCreateRequest> BundleRegistry::StartAsync(const std::filesystem::path& file, std::uint64_t offset) {
  requests_.push_back(std::make_unique<AssetBundleCreateRequest>());
  Ref<AssetBundleCreateRequest> request(requests_.back().get());
  auto pending = std::make_unique<Pending>();
  pending->file = file;
  pending->request = request;
  Pending* slot = pending.get();
  workers_.Post([slot, offset] {
    slot->archive = OpenFile(slot->file, offset, slot->error);
    slot->finished.store(true, std::memory_order_release);
  });
  pending_.push_back(std::move(pending));
  return request;
}

void BundleRegistry::CollectFinished() {
  // Everything pending was started in an earlier frame.
  const bool waitForAll = runtime_.options().deterministicLoads;
  if (waitForAll && !pending_.empty()) workers_.WaitUntilIdle();
  std::vector<std::unique_ptr<Pending>> done;
  for (auto& pending : pending_)
    if (waitForAll || pending->finished.load(std::memory_order_acquire)) done.push_back(std::move(pending));
  std::erase(pending_, nullptr);
  for (auto& pending : done) {
    Ref<AssetBundle> bundle;
    if (pending->archive) bundle = Adopt(std::move(pending->archive));
    else ReportOpenFailure(pending->file.string(), pending->error);
    if (AssetBundleCreateRequest* request = pending->request.Get()) request->Finish(bundle);
  }
  while (requests_.size() > kKeptRequests && requests_.front()->isDone()) requests_.pop_front();
}

void BundleRegistry::Remove(AssetBundle& bundle) {
  auto it = std::find_if(bundles_.begin(), bundles_.end(), [&](const auto& owned) { return owned.get() == &bundle; });
  if (it == bundles_.end()) return;
  // Moved out first: destroying the bundle may load or unload others.
  std::unique_ptr<AssetBundle> owned = std::move(*it);
  bundles_.erase(it);
}

std::vector<Ref<AssetBundle>> BundleRegistry::Bundles() const {
  std::vector<Ref<AssetBundle>> bundles;
  for (const auto& bundle : bundles_) bundles.emplace_back(bundle.get());
  return bundles;
}
