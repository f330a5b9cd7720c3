/*
 * Builds the packaged and writable folders the resource tests work on and steps the runtime until
 * asynchronous work has ended. The constructor points the application at both folders; the
 * destructor takes the managers down before the runtime. Archive bytes go through Package, which
 * writes the files and the list naming them, ready for RunCopy or InitResources. WriteBundle,
 * WriteManifest and WritePathList write straight into the writable folder instead, so a test using
 * them needs no copy.
 */
#include "tests/framework/resources/ResourceFixture.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <fstream>
#include <functional>
#include <span>

#include <stb_image_write.h>

#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/ResourceManager.h"
#include "framework/resources/ResourcePathConfig.h"
#include "framework/resources/ResourceUnzip.h"
#include "framework/util/CRC32.h"
#include "framework/util/Md5.h"
#include "platform/assets/AssetBundleManifest.h"
#include "platform/assets/BundleWriter.h"
#include "platform/core/Application.h"
#include "platform/util/FileContents.h"

namespace {

void WriteFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  // An output stream does not create folders, so the parents must exist before the file is opened.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              std::streamsize(bytes.size()));
}

}  // namespace

ResourceFixture::ResourceFixture() {
  std::filesystem::create_directories(W());
  Application::SetPersistentDataPath(W());
  Application::SetStreamingAssetsPath(P());
  // Paths are cached on first read; without the reset a test could go on using the folders of the
  // one before it.
  QV::ResourcePathConfig::Reset();
}

ResourceFixture::~ResourceFixture() {
  // Resource handles are users of archives, so the resource manager goes first, while the archive
  // manager still exists.
  QV::ResourceManager::Destroy();
  QV::AssetBundleManager::Destroy();
  // Work queued by the two Destroy calls gets one frame to run in before the runtime is gone.
  runtime->Step();
  runtime.reset();
  Application::SetStreamingAssetsPath({});
  QV::ResourcePathConfig::Reset();
}

std::string ResourceFixture::ListLine(const PackagedFile& file) {
  // The stem drops folders and extension: "ui/hud.ab" gives "hud". Fields are split at spaces when
  // read back, so a short path must not contain one.
  const std::string stem = std::filesystem::path(file.shortPath).stem().string();
  return file.shortPath + " " + stem + " " + Md5::GetMd5(file.bytes) + " " +
         std::to_string(QV::CRC32::GetCRC32(file.bytes)) + " " + std::to_string(file.bytes.size());
}

void ResourceFixture::Package(const std::vector<PackagedFile>& files, const std::string& extraLines) {
  std::string list;
  for (const PackagedFile& file : files) {
    WriteFile(P() / "Android" / "Android" / file.shortPath, file.bytes);
    list += ListLine(file) + "\n";
  }
  // Added as given, with no file written for them, so a test can list files that do not exist or
  // lines that do not parse.
  list += extraLines;
  WriteFile(P() / "Android" / "filelist.txt", Bytes(list));
}

bool ResourceFixture::StepUntil(const std::function<bool()>& done, int maxFrames) {
  // Archives open on worker threads: frames wait a little for them, within a bound.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The condition is asked before each step, so one that already holds costs no frame.
  for (int frame = 0; frame < maxFrames && !done() && std::chrono::steady_clock::now() < deadline; ++frame) {
    runtime->Step();
    // At 200 microseconds each, 20000 frames sleep for at least 4 seconds in all; the 20-second
    // deadline covers the case where the frames themselves are slow.
    if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  // Asked once more, so a condition met in the very last frame still counts as success.
  return done();
}

bool ResourceFixture::RunCopy() {
  progress.clear();
  // The counter keeps growing over several runs, so the end of this run is a value above the one
  // noted here.
  const int before = completions;
  QV::ResourceUnzip::Instance().Init([this] { ++completions; },
                                     [this](float fraction, const std::string& path) {
                                       progress.emplace_back(fraction, path);
                                     });
  return StepUntil([&] { return completions > before; });
}

void ResourceFixture::Restart() {
  // The old runtime must be gone before the new one is built; assigning alone would construct the
  // new one while the old still lived.
  runtime.reset();
  RuntimeOptions options;
  options.assetsFolder = content.path();
  options.dataFolder = data.path();
  runtime = std::make_unique<Runtime>(options);
}

std::vector<std::uint8_t> ResourceFixture::BundleBytes(const std::string& name,
                                                       const std::vector<std::pair<std::string, std::string>>& entries) {
  std::vector<BundleEntry> bundle;
  for (const auto& [path, text] : entries) bundle.push_back({path, Bytes(text)});
  return BundleWriter::Write(name, std::move(bundle));
}

void ResourceFixture::WriteBundle(const std::string& name,
                                  std::vector<std::pair<std::string, std::string>> entries) const {
  WriteFile(W() / "Android" / name, BundleBytes(name, entries));
}

void ResourceFixture::PackageBundles(const std::vector<std::pair<std::string, Entries>>& bundles, const Graph& direct,
                                     const std::string& pathList) {
  std::vector<PackagedFile> files;
  const std::unique_ptr<AssetBundleManifest> manifest = AssetBundleManifest::Create(direct, "test manifest");
  // ASSERT_NE leaves only this function, so after a failure here the caller carries on without any
  // packaged files.
  ASSERT_NE(manifest, nullptr);
  files.push_back({"Android", BundleWriter::WriteManifest("Android", *manifest)});
  files.push_back({"pathlist.txt", Bytes(pathList)});
  for (const auto& [name, entries] : bundles) files.push_back({name, BundleBytes(name, entries)});
  Package(files);
}

bool ResourceFixture::InitResources() {
  bool ready = false;
  QV::ResourceManager::Instance().Init([&ready] { ready = true; }, nullptr);
  return StepUntil([&] { return ready; });
}

void ResourceFixture::WriteManifest(const std::map<std::string, std::vector<std::string>, std::less<>>& direct) const {
  const std::unique_ptr<AssetBundleManifest> manifest = AssetBundleManifest::Create(direct, "test manifest");
  ASSERT_NE(manifest, nullptr);
  WriteFile(W() / "Android" / "Android", BundleWriter::WriteManifest("Android", *manifest));
}

void ResourceFixture::WritePathList(const std::string& text) const {
  WriteFile(W() / "Android" / "pathlist.txt", Bytes(text));
}

std::string ResourceFixture::Png() {
  // Four pixels of four channels, 16 bytes: opaque red and green, then blue and white. A row is 2
  // x 4 = 8 bytes, the stride passed below.
  const std::uint8_t pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  std::string out;
  // The writer takes a plain function pointer, so the lambda captures nothing and gets the string
  // through the context; appending works however many pieces arrive.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) { static_cast<std::string*>(context)->append(static_cast<char*>(data), size); },
      &out, 2, 2, 4, pixels, 8);
  return out;
}

// A missing list and an empty one both read as "".
std::string ResourceFixture::LocalList() const { return ReadFileText(W() / "filelist.txt").value_or(""); }

void ResourceFixture::WriteLocalList(const std::string& text) const {
  WriteFile(W() / "filelist.txt", Bytes(text));
}

std::vector<std::string> ResourceFixture::Tree() const {
  std::vector<std::string> files;
  // Folders are left out, so a newly made empty folder does not show. The order of iteration is
  // unspecified, hence the sort before two trees can be compared.
  for (const auto& item : std::filesystem::recursive_directory_iterator(Root()))
    if (!item.is_directory()) files.push_back(std::filesystem::relative(item.path(), Root()).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}
