#include "tests/framework/resources/ResourceFixture.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <span>

#include "framework/resources/ResourcePathConfig.h"
#include "framework/resources/ResourceUnzip.h"
#include "framework/util/CRC32.h"
#include "framework/util/Md5.h"
#include "platform/core/Application.h"
#include "platform/util/FileContents.h"

namespace {

void WriteFile(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              std::streamsize(bytes.size()));
}

}  // namespace

ResourceFixture::ResourceFixture() {
  std::filesystem::create_directories(W());
  Application::SetPersistentDataPath(W());
  Application::SetStreamingAssetsPath(P());
  QV::ResourcePathConfig::Reset();
}

ResourceFixture::~ResourceFixture() {
  runtime.reset();
  Application::SetStreamingAssetsPath({});
  QV::ResourcePathConfig::Reset();
}

std::string ResourceFixture::ListLine(const PackagedFile& file) {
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
  list += extraLines;
  WriteFile(P() / "Android" / "filelist.txt", Bytes(list));
}

bool ResourceFixture::StepUntil(const std::function<bool()>& done, int maxFrames) {
  for (int frame = 0; frame < maxFrames && !done(); ++frame) runtime->Step();
  return done();
}

bool ResourceFixture::RunCopy() {
  progress.clear();
  const int before = completions;
  QV::ResourceUnzip::Instance().Init([this] { ++completions; },
                                     [this](float fraction, const std::string& path) {
                                       progress.emplace_back(fraction, path);
                                     });
  return StepUntil([&] { return completions > before; });
}

void ResourceFixture::Restart() {
  runtime.reset();
  RuntimeOptions options;
  options.assetsFolder = content.path();
  options.dataFolder = data.path();
  runtime = std::make_unique<Runtime>(options);
}

std::string ResourceFixture::LocalList() const { return ReadFileText(W() / "filelist.txt").value_or(""); }

void ResourceFixture::WriteLocalList(const std::string& text) const {
  WriteFile(W() / "filelist.txt", Bytes(text));
}

std::vector<std::string> ResourceFixture::Tree() const {
  std::vector<std::string> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(Root()))
    if (!item.is_directory()) files.push_back(std::filesystem::relative(item.path(), Root()).generic_string());
  std::sort(files.begin(), files.end());
  return files;
}
