#pragma once
// BundleRegistry: the runtime's owner of open bundle archives and of archive
// openings in progress. While bundles are open it answers asset references
// (AssetDatabase) and scene names (SceneManager) from them, newest last: the
// bundle opened first wins when two hold the same name.
//
// An asynchronous opening reads and checks the file on one of the registry's
// worker threads, which touch nothing but the openings' request slots. At the
// start of every frame (Clock stage) the main thread takes on the finished
// ones, makes their bundles, reports failures on the console and completes
// the requests.

#include <atomic>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/AssetBundleCreateRequest.h"
#include "platform/base/WorkerPool.h"
#include "platform/core/Runtime.h"

class BundleArchive;

class BundleRegistry : public RuntimeService {
 public:
  explicit BundleRegistry(Runtime& runtime);
  ~BundleRegistry() override;

  static BundleRegistry& Current() { return Runtime::Current().Service<BundleRegistry>(); }

  // Reads the zip of an archive file: the bytes from `offset` on, after
  // checking the prefix before it when offset leaves room for one. Any thread.
  static std::unique_ptr<BundleArchive> OpenFile(const std::filesystem::path& file, std::uint64_t offset,
                                                 std::string& error);

  // The one console error of a failed opening.
  static void ReportOpenFailure(const std::string& source, const std::string& error);

  Ref<AssetBundle> Adopt(std::unique_ptr<BundleArchive> archive);
  Ref<AssetBundleCreateRequest> StartAsync(const std::filesystem::path& file, std::uint64_t offset);
  void Remove(AssetBundle& bundle);
  [[nodiscard]] std::vector<Ref<AssetBundle>> Bundles() const;

 private:
  struct Pending {
    std::filesystem::path file;
    Ref<AssetBundleCreateRequest> request;
    std::atomic<bool> finished{false};  // the worker's last touch of the slot
    std::unique_ptr<BundleArchive> archive;  // written by the worker before `finished`
    std::string error;
  };
  void CollectFinished();

  Runtime& runtime_;
  int hook_ = 0;
  int assetSource_ = 0;
  int sceneSource_ = 0;
  std::vector<std::unique_ptr<AssetBundle>> bundles_;
  std::vector<std::unique_ptr<Pending>> pending_;
  // Requests stay readable for a while after they complete.
  std::deque<std::unique_ptr<AssetBundleCreateRequest>> requests_;
  // Last, so it is joined before the slots its jobs write are freed.
  WorkerPool workers_;
};
