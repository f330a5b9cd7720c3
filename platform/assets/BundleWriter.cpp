/*
 * Packs content files into a zip in memory, in an order and with metadata that do not depend on
 * the caller. Write sorts and checks the entries while building the JSON index, then feeds the
 * index and the contents to a ZipBuilder; WriteManifest is Write with a single entry and no
 * prefix. ZipBuilder must get every Add before its one Finish, which makes libzip compress the
 * contents and returns the bytes. Failures reported by libzip are thrown as BundleWriteError, so
 * the caller gets no partial archive.
 */
#include "platform/assets/BundleWriter.h"

#include <algorithm>
#include <deque>
#include <set>

#include <nlohmann/json.hpp>
#include <zip.h>

#include "platform/assets/AssetBundleManifest.h"
#include "platform/assets/BundleFormat.h"

namespace {

// 1 January 2000, 00:00:00 in MS-DOS form: a fixed time for every entry, so
// that the archive's bytes depend on its content only.
constexpr zip_uint16_t kDosTime = 0;
// The year since 1980 starts at bit 9, the month at bit 5 and the day at bit 0: 20 * 512 + 32 + 1
// = 10273.
constexpr zip_uint16_t kDosDate = ((2000 - 1980) << 9) | (1 << 5) | 1;

std::string ZipErrorText(zip_error_t* error) {
  const char* text = zip_error_strerror(error);
  return text ? text : "unknown zip error";
}

// Collects zip entries in memory and gives the archive's bytes.
class ZipBuilder {
 public:
  ZipBuilder() {
    zip_error_t error;
    zip_error_init(&error);
    source_ = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (source_) zip_ = zip_open_from_source(source_, ZIP_TRUNCATE, &error);
    // An object whose constructor throws gets no destructor call, so the source is freed here.
    if (!zip_) {
      const std::string text = ZipErrorText(&error);
      zip_error_fini(&error);
      if (source_) zip_source_free(source_);
      throw BundleWriteError("cannot start a zip archive: " + text);
    }
    zip_error_fini(&error);
    zip_source_keep(source_);  // still ours to read after zip_close
  }
  ~ZipBuilder() {
    if (zip_) zip_discard(zip_);
    // Drops the reference taken by zip_source_keep; the zip's own went with zip_close or
    // zip_discard.
    zip_source_free(source_);
  }
  ZipBuilder(const ZipBuilder&) = delete;
  ZipBuilder& operator=(const ZipBuilder&) = delete;

  // libzip reads the bytes only when the archive is closed: they are kept here.
  void Add(const std::string& name, std::vector<std::uint8_t> content) {
    const std::vector<std::uint8_t>& bytes = kept_.emplace_back(std::move(content));
    zip_source_t* data = zip_source_buffer(zip_, bytes.empty() ? nullptr : bytes.data(), bytes.size(), 0);
    // The zip owns data only once zip_file_add succeeds, so a failure after the source was made
    // frees it here.
    const zip_int64_t index = data ? zip_file_add(zip_, name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      if (data) zip_source_free(data);
      throw BundleWriteError("cannot add \"" + name + "\": " + zip_strerror(zip_));
    }
    const auto at = zip_uint64_t(index);
    // The upper 16 bits of the attributes hold the Unix mode, here a regular file with rw-r--r--,
    // whatever the source file had.
    if (zip_file_set_dostime(zip_, at, kDosTime, kDosDate, 0) != 0 ||
        zip_set_file_compression(zip_, at, ZIP_CM_DEFLATE, 9) != 0 ||
        zip_file_set_external_attributes(zip_, at, 0, ZIP_OPSYS_UNIX, 0100644u << 16) != 0)
      throw BundleWriteError("cannot set up \"" + name + "\": " + zip_strerror(zip_));
  }

  std::vector<std::uint8_t> Finish() {
    // A failed close leaves the zip open for the destructor to discard; a successful one frees it,
    // so zip_ must be cleared.
    if (zip_close(zip_) != 0) throw BundleWriteError(std::string("cannot write the zip: ") + zip_strerror(zip_));
    zip_ = nullptr;
    std::vector<std::uint8_t> bytes;
    if (zip_source_open(source_) != 0) throw BundleWriteError("cannot read the written zip");
    zip_source_seek(source_, 0, SEEK_END);
    bytes.resize(std::size_t(zip_source_tell(source_)));
    zip_source_seek(source_, 0, SEEK_SET);
    const zip_int64_t got = bytes.empty() ? 0 : zip_source_read(source_, bytes.data(), bytes.size());
    zip_source_close(source_);
    if (got != zip_int64_t(bytes.size())) throw BundleWriteError("cannot read the written zip");
    return bytes;
  }

 private:
  zip_source_t* source_ = nullptr;
  zip_t* zip_ = nullptr;
  std::deque<std::vector<std::uint8_t>> kept_;
};

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

std::vector<std::uint8_t> BundleWriter::Write(const std::string& bundleName, std::vector<BundleEntry> entries,
                                              bool withPrefix) {
  std::sort(entries.begin(), entries.end(),
            [](const BundleEntry& a, const BundleEntry& b) { return a.contentPath < b.contentPath; });
  std::set<std::string> names;
  nlohmann::ordered_json assets = nlohmann::ordered_json::array();
  for (const BundleEntry& entry : entries) {
    if (!BundleFormat::IsSafeRelativePath(entry.contentPath))
      throw BundleWriteError("refused path \"" + entry.contentPath + "\" in " + bundleName +
                             ": it would leave the content folder");
    const std::string name = BundleFormat::AssetNameOf(entry.contentPath);
    // Names lose their folder and extensions, so "ui/a.png" and "fx/a.txt" clash as "a".
    if (name.empty() || !names.insert(name).second)
      throw BundleWriteError("two assets named \"" + name + "\" in " + bundleName + " (one is \"" +
                             entry.contentPath + "\")");
    assets.push_back(nlohmann::ordered_json{{"name", name}, {"path", entry.contentPath}});
  }
  nlohmann::ordered_json index;
  index["format"] = BundleFormat::kVersion;
  index["name"] = bundleName;
  index["assets"] = std::move(assets);

  ZipBuilder zip;
  zip.Add(std::string(BundleFormat::kIndexEntry), Bytes(index.dump(1) + "\n"));
  for (BundleEntry& entry : entries)
    zip.Add(std::string(BundleFormat::kAssetFolder) + entry.contentPath, std::move(entry.bytes));
  std::vector<std::uint8_t> bytes = zip.Finish();
  if (!withPrefix) return bytes;
  // Added last, since offsets inside the zip count from the zip's own first byte; a reader has to
  // skip the prefix before opening it.
  const auto prefix = BundleFormat::Prefix();
  bytes.insert(bytes.begin(), prefix.begin(), prefix.end());
  return bytes;
}

std::vector<std::uint8_t> BundleWriter::WriteManifest(const std::string& bundleName,
                                                      const AssetBundleManifest& manifest) {
  // AssetNameOf cuts ".manifest" off again, so the index lists the asset as "AssetBundleManifest".
  return Write(bundleName, {{std::string(BundleFormat::kManifestAsset) + ".manifest", Bytes(manifest.ToJson())}},
               false);
}
