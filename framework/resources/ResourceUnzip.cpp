/*
 * Brings the writable data folder up to date with the packaged files. CopyToLocal reads the local
 * list into memory, the first routine merges it with the packaged list into one map with needCopy
 * marks, and the second walks that map, copying files and writing the list again. WriteVerified
 * keeps bytes that fail their checks from replacing the file in place. The callbacks must be set
 * before CopyToLocal, and one instance serves one run.
 */
#include "framework/resources/ResourceUnzip.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>

#include "framework/log/Log.h"
#include "framework/resources/ListText.h"
#include "framework/resources/PathUtils.h"
#include "framework/resources/ResourcePathConfig.h"
#include "framework/util/Md5.h"
#include "platform/core/ClassRegistry.h"
#include "platform/net/WebRequest.h"
#include "platform/util/FileContents.h"

namespace QV {

namespace {

const std::string& Platform() {
  static const std::string platform(ResourcePathConfig::PlatformPath);
  return platform;
}

// A list line as an entry; refused, with a message, when its shortPath would
// leave the platform folder. packaged says which list it came from.
std::optional<ResourceAb> ParseEntry(std::string_view line, bool packaged) {
  std::optional<ResourceAb> entry = ResourceAb::Parse(line);
  if (!entry) {
    // A local line that can't be parsed is dropped quietly: its file then counts as not held and
    // is copied if the packaged list names it.
    if (packaged) Log::Error(std::string("can't parse the:").append(line));
    return std::nullopt;
  }
  if (!PathUtils::IsSafeRelativePath(entry->shortPath)) {
    Log::Error("refused a file list entry outside the data folder: " + entry->shortPath);
    return std::nullopt;
  }
  return entry;
}

bool SameText(std::string_view a, std::string_view b) {
  // With both ends given, std::equal is false for texts of different length. The casts matter
  // because tolower is undefined for negative char values.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// The md5 is compared exactly here, so lists that differ only in its letter case cause a new copy.
bool Unchanged(const ResourceAb& local, const ResourceAb& packaged) {
  return local.md5 == packaged.md5 && local.size == packaged.size && local.crc32 == packaged.crc32 &&
         local.name == packaged.name;
}

// Writes bytes to "<target>.part", checks them against the entry and renames
// the file over the target; false, with a message and no file left beside the
// target, when the bytes do not match or cannot be written.
bool WriteVerified(const ResourceAb& entry, std::span<const std::uint8_t> bytes, const std::string& target) {
  // Both checks come before anything is written, so bad bytes leave the disk as it was. Letter
  // case in the md5 does not matter: 9AF0 matches 9af0.
  if (std::int64_t(bytes.size()) != entry.size || !SameText(Md5::GetMd5(bytes), entry.md5)) {
    Log::Error("copied file does not match the file list: " + entry.shortPath + " (" +
               std::to_string(bytes.size()) + " bytes, md5 " + Md5::GetMd5(bytes) + ")");
    return false;
  }
  const std::string part = target + ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    // Checked after close, because buffered bytes may be written only then and a full disk would
    // otherwise go unnoticed.
    if (!out) {
      std::error_code ignored;
      std::filesystem::remove(part, ignored);
      Log::Error("can't write " + part);
      return false;
    }
  }
  std::error_code error;
  // The part file lies in the target's own folder, so the rename stays on one file system and
  // replaces an older target.
  std::filesystem::rename(part, target, error);
  if (error) {
    std::filesystem::remove(part, error);
    Log::Error("can't move " + part + " to " + target);
    return false;
  }
  return true;
}

}  // namespace

void ResourceUnzip::Init(std::function<void()> onUnzipComplete, LoadingAction loadingAction) {
  this->onUnzipComplete = std::move(onUnzipComplete);
  this->loadingAction = std::move(loadingAction);
  CopyToLocal();
}

// The local list must be read in full first, since the second routine truncates that same file.
void ResourceUnzip::CopyToLocal() { ReadStreamingAssetFileList(ReadLocalFileList()); }

std::vector<std::string> ResourceUnzip::ReadLocalFileList() const {
  std::vector<std::string> lines;
  const std::optional<std::string> text = ReadFileText(ResourcePathConfig::LOCAL_FILELIST_TXT_PATH());
  if (!text) return lines;
  for (std::string_view line : ListText::SplitLines(*text)) lines.emplace_back(line);
  return lines;
}

void ResourceUnzip::ReadStreamingAssetFileList(std::vector<std::string> localAssets) {
  StartRoutine(_ReadStreamingAssetFileList(std::move(localAssets)));
}

void ResourceUnzip::StreamingAbCopyToLocal(ResourceAbMap dict) {
  StartRoutine(_StreamingAbCopyToLocal(std::move(dict)));
}

Routine ResourceUnzip::_ReadStreamingAssetFileList(std::vector<std::string> localAssets) {
  WebRequest request = WebRequest::Get(ResourcePathConfig::WWW_STREAMING_ASSET_PATH() + Platform() + "/" +
                                       std::string(ResourcePathConfig::FILELIST_TXT));
  request.Send();
  co_await request;
  // A failed read is logged but does not end the run: the second routine still starts, and with it
  // comes onUnzipComplete.
  if (request.result() != WebRequest::Result::Success)
    Log::Error("can't read the packaged file list: " + request.error());

  ResourceAbMap map;
  for (const std::string& line : localAssets)
    if (std::optional<ResourceAb> local = ParseEntry(line, false)) map.Put(std::move(*local));

  for (std::string_view line : ListText::SplitLines(request.text())) {
    if (line.empty()) break;
    std::optional<ResourceAb> packaged = ParseEntry(line, true);
    if (!packaged) continue;
    packaged->needCopy = true;
    // A file whose local and packaged lines agree needs no copy; with md5 a1 locally and b2 in the
    // package, the mark stays true.
    if (ResourceAb* local = map.Find(packaged->shortPath); local && Unchanged(*local, *packaged)) {
      local->needCopy = false;
      packaged->needCopy = false;
    }
    map.Put(std::move(*packaged));
  }
  StreamingAbCopyToLocal(std::move(map));
}

Routine ResourceUnzip::_StreamingAbCopyToLocal(ResourceAbMap dict) {
  const std::string& listPath = ResourcePathConfig::LOCAL_FILELIST_TXT_PATH();
  Log::Debug(listPath);
  PathUtils::MakeSureDirectoryExist(std::filesystem::path(listPath).parent_path().generic_string());
  std::ofstream list(listPath, std::ios::binary | std::ios::trunc);
  if (!list) Log::Error("can't write the file list " + listPath);
  const std::string sourceBase = ResourcePathConfig::WWW_STREAMING_ASSET_PATH() + Platform() + "/" + Platform() + "/";
  const std::string targetBase = ResourcePathConfig::LOCAL_ASSETBUNLE_ASSET_PATH() + Platform() + "/";
  int i = 0;
  for (const ResourceAb& entry : dict) {
    // For the shortPath ui/a.ab, the source ends in Android/Android/ui/a.ab and the target in
    // Android/ui/a.ab.
    const std::string target = targetBase + entry.shortPath;
    PathUtils::MakeSureDirectoryExist(std::filesystem::path(target).parent_path().generic_string());
    // An entry that needs no copy counts as in place at once, so its line is carried over into the
    // list truncated above.
    bool inPlace = !entry.needCopy;
    if (entry.needCopy) {
      WebRequest request = WebRequest::Get(sourceBase + entry.shortPath);
      request.Send();
      co_await request;
      if (request.result() != WebRequest::Result::Success) {
        Log::Error("can't copy " + request.url() + ": " + request.error());
      } else {
        inPlace = WriteVerified(entry, request.data(), target);
      }
      // The fraction counts the files tried before this one, failed ones included, over all
      // entries: with four entries and two to copy, the calls get 0 and 0.25.
      if (loadingAction) loadingAction(float(i) / float(dict.size()), target);
      ++i;
    }
    if (inPlace) list << entry.ToString() << '\n' << std::flush;
  }
  list.close();
  if (onUnzipComplete) onUnzipComplete();
  // Comes last, since this routine and its callbacks belong to the component on that object.
  Object::Destroy(&gameObject());
}

}  // namespace QV

PLATFORM_CLASS(QV::ResourceUnzip, "QV.ResourceUnzip", Behaviour)
