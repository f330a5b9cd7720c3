#pragma once
// The first-run copy: mirrors the packaged files into the writable data
// folder, copying only the entries of the packaged file list that the local
// list lacks or lists differently (md5, size, crc32 or name), and rewrites the
// local list as it goes.
//
// Two stepped routines on this component, one frame step per file read
// through the HTTP client: _ReadStreamingAssetFileList builds the working map
// (local entries in their order, then entries only the package has, in its
// order; the packaged list ends at its first empty line), _StreamingAbCopyToLocal
// walks it. Each copied file goes to "<target>.part" beside its target, is
// checked against the packaged size and md5, then renamed over the target; the
// local list gets the entry's line, flushed, only once its file is in place.
// So a run stopped at any moment leaves no half-written file under a final
// name, and the next run copies again every entry the list lacks. A file that
// fails its check is reported and left out of the list for the same reason.
// Entries whose shortPath would leave the platform folder are refused.
//
// When done: onUnzipComplete, then the component's scene object is destroyed
// (the next Instance() is a fresh one). Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "framework/app/SingletonMono.h"
#include "framework/resources/ResourceAbMap.h"
#include "platform/core/Routine.h"

namespace QV {

class ResourceManager;

class ResourceUnzip : public SingletonMono<ResourceUnzip> {
 public:
  using LoadingAction = std::function<void(float fraction, const std::string& path)>;

  // Called once when the copy has finished. Required.
  std::function<void()> onUnzipComplete;
  // Called after each copied file with (copied before it / entries, its target).
  LoadingAction loadingAction;

  // Stores both callbacks and starts the copy.
  void Init(std::function<void()> onUnzipComplete, LoadingAction loadingAction);

 private:
  friend class ResourceManager;

  void CopyToLocal();
  // The lines of the local file list; none when it does not exist.
  [[nodiscard]] std::vector<std::string> ReadLocalFileList() const;
  void ReadStreamingAssetFileList(std::vector<std::string> localAssets);
  void StreamingAbCopyToLocal(ResourceAbMap dict);
  Routine _ReadStreamingAssetFileList(std::vector<std::string> localAssets);
  Routine _StreamingAbCopyToLocal(ResourceAbMap dict);
};

}  // namespace QV
