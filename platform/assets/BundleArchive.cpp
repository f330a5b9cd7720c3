/*
 * Turns the bytes of a zip into a checked list of assets whose contents can be read on demand.
 * Open takes over the bytes, lets libzip parse them in place, runs CheckEntries and only then
 * ReadIndex, which fills assets_ from the JSON index; the first failure leaves its reason in error
 * and discards the half-built object. Find and FindPath give positions in assets_, and Read takes
 * one. Nothing unpacked is kept, so each Read unpacks the entry again through ReadEntry.
 */
#include "platform/assets/BundleArchive.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>
#include <zip.h>

#include "platform/assets/BundleFormat.h"

namespace {

std::string ZipErrorText(zip_error_t* error) {
  const char* text = zip_error_strerror(error);
  return text ? text : "unknown zip error";
}

}  // namespace

std::unique_ptr<BundleArchive> BundleArchive::Open(std::vector<std::uint8_t> bytes, std::string& error) {
  std::unique_ptr<BundleArchive> archive(new BundleArchive());
  archive->bytes_ = std::move(bytes);
  zip_error_t zipError;
  zip_error_init(&zipError);
  // The source reads our buffer, which outlives the zip; libzip never frees it.
  zip_source_t* source =
      zip_source_buffer_create(archive->bytes_.data(), archive->bytes_.size(), 0, &zipError);
  if (source) {
    // A successful open hands the source over to the zip; after a failed one it is still ours and
    // has to be freed here.
    archive->zip_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError);
    if (!archive->zip_) zip_source_free(source);
  }
  if (!archive->zip_) {
    error = "not a readable zip archive (" + ZipErrorText(&zipError) + ")";
    zip_error_fini(&zipError);
    return nullptr;
  }
  zip_error_fini(&zipError);
  if (!archive->CheckEntries(error) || !archive->ReadIndex(error)) return nullptr;
  return archive;
}

BundleArchive::~BundleArchive() {
  // This body runs before the members are destroyed, so bytes_ is still there while libzip lets go
  // of it. Discarding closes without writing anything back; zip_ is null when the open failed.
  if (zip_) zip_discard(zip_);
}

bool BundleArchive::CheckEntries(std::string& error) const {
  const zip_int64_t count = zip_get_num_entries(zip_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* raw = zip_get_name(zip_, zip_uint64_t(i), ZIP_FL_ENC_RAW);
    const std::string name = raw ? raw : "";
    if (!BundleFormat::IsSafeRelativePath(name)) {
      error = "refused entry name \"" + name + "\" (it would leave the archive's folder)";
      return false;
    }
    // Reading each entry to its end makes libzip compare its CRC-32.
    if (!ReadEntry(name, error)) return false;
  }
  return true;
}

std::optional<std::vector<std::uint8_t>> BundleArchive::ReadEntry(std::string_view entryName,
                                                                  std::string& error) const {
  const std::string name(entryName);
  zip_stat_t stat;
  zip_stat_init(&stat);
  if (zip_stat(zip_, name.c_str(), ZIP_FL_ENC_RAW, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
    error = "no entry \"" + name + "\"";
    return std::nullopt;
  }
  if (stat.size > kMaxEntrySize) {
    error = "entry \"" + name + "\" is too large (" + std::to_string(stat.size) + " bytes)";
    return std::nullopt;
  }
  zip_file_t* file = zip_fopen_index(zip_, stat.index, 0);
  if (!file) {
    error = "cannot read entry \"" + name + "\" (" + ZipErrorText(zip_get_error(zip_)) + ")";
    return std::nullopt;
  }
  std::vector<std::uint8_t> data(stat.size);
  zip_int64_t got = data.empty() ? 0 : zip_fread(file, data.data(), data.size());
  // One more read reaches the end of the entry, where the CRC-32 is compared.
  std::uint8_t extra = 0;
  // A 10-byte entry passes with got 10 and tail 0. With got 7 the tail is -1 without another read,
  // and an entry that goes on past its declared size gives tail 1; both count as damaged.
  const zip_int64_t tail = got == zip_int64_t(data.size()) ? zip_fread(file, &extra, 1) : -1;
  const bool ok = got == zip_int64_t(data.size()) && tail == 0;
  // The message is built before zip_fclose, which frees the error it reads.
  if (!ok) error = "damaged entry \"" + name + "\" (" + ZipErrorText(zip_file_get_error(file)) + ")";
  zip_fclose(file);
  if (!ok) return std::nullopt;
  return data;
}

bool BundleArchive::ReadIndex(std::string& error) {
  auto text = ReadEntry(BundleFormat::kIndexEntry, error);
  if (!text) return false;
  // With exceptions turned off, malformed text gives a discarded value, which is not an object and
  // so fails the first test below.
  const auto json = nlohmann::json::parse(text->begin(), text->end(), nullptr, false);
  const auto fail = [&](const std::string& why) {
    error = "bad index " + std::string(BundleFormat::kIndexEntry) + ": " + why;
    return false;
  };
  if (!json.is_object()) return fail("not a JSON object");
  // json is const, and operator[] on a const object must not be given a missing key, so contains
  // comes first here and below.
  if (!json.contains("format") || json["format"] != BundleFormat::kVersion)
    return fail("format is not " + std::to_string(BundleFormat::kVersion));
  if (json.contains("name") && json["name"].is_string()) name_ = json["name"].get<std::string>();
  if (!json.contains("assets") || !json["assets"].is_array()) return fail("no \"assets\" list");
  std::set<std::string, std::less<>> names;
  for (const auto& entry : json["assets"]) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() || !entry.contains("path") ||
        !entry["path"].is_string())
      return fail("an asset needs a \"name\" and a \"path\"");
    Asset asset{entry["name"].get<std::string>(), entry["path"].get<std::string>()};
    if (!BundleFormat::IsSafeRelativePath(asset.path))
      return fail("refused asset path \"" + asset.path + "\" (it would leave the content folder)");
    if (asset.name.empty() || !names.insert(asset.name).second)
      return fail("asset name \"" + asset.name + "\" is empty or used twice");
    if (zip_name_locate(zip_, (std::string(BundleFormat::kAssetFolder) + asset.path).c_str(), ZIP_FL_ENC_RAW) < 0)
      return fail("no entry for the asset \"" + asset.path + "\"");
    asset.scene = asset.path.ends_with(".scene.json");
    assets_.push_back(std::move(asset));
  }
  // Find's binary search relies on this order, and positions given out stay valid because assets_
  // does not change after it.
  std::sort(assets_.begin(), assets_.end(), [](const Asset& a, const Asset& b) { return a.name < b.name; });
  return true;
}

std::optional<std::size_t> BundleArchive::Find(std::string_view name) const {
  auto it = std::lower_bound(assets_.begin(), assets_.end(), name,
                             [](const Asset& asset, std::string_view key) { return asset.name < key; });
  if (it == assets_.end() || it->name != name) return std::nullopt;
  return std::size_t(it - assets_.begin());
}

std::optional<std::size_t> BundleArchive::FindPath(std::string_view contentPath) const {
  for (std::size_t i = 0; i < assets_.size(); ++i)
    if (assets_[i].path == contentPath) return i;
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> BundleArchive::Read(std::size_t asset, std::string& error) const {
  // A position out of range throws std::out_of_range from at(); error is only for entries that
  // cannot be read.
  return ReadEntry(std::string(BundleFormat::kAssetFolder) + assets_.at(asset).path, error);
}
