// Screenshots are PNG files that read back as the pixels given.

#include <gtest/gtest.h>

#include <stb_image.h>

#include "platform/render/Screenshot.h"
#include "tests/support/TestRuntime.h"

namespace {

// Sends a tiny RGBA image through Screenshot::WritePng and decodes the file with stb_image, then
// checks the messages for a path that cannot be written and for an image with too few bytes.
TEST(Screenshot, WritesPixelsThatReadBack) {
  TempFolder folder;
  PixelImage image;
  image.width = 3;
  image.height = 2;
  // Three by two pixels of four bytes make 24 values. No two pixels are alike, so a flipped or
  // mirrored picture fails the comparison.
  image.rgba = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 9, 9, 9, 255, 80, 80, 80, 255, 200, 1, 2, 255};
  const auto file = folder.path() / "shot.png";
  std::string error;
  ASSERT_TRUE(Screenshot::WritePng(image, file, error)) << error;
  int w = 0, h = 0, channels = 0;
  stbi_uc* read = stbi_load(file.c_str(), &w, &h, &channels, 4);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(std::vector<std::uint8_t>(read, read + w * h * 4), image.rgba);
  stbi_image_free(read);
}

TEST(Screenshot, ReportsWhatCannotBeWritten) {
  TempFolder folder;
  PixelImage image{1, 1, {1, 2, 3, 4}};
  std::string error;
  EXPECT_FALSE(Screenshot::WritePng(image, folder.path() / "missing" / "shot.png", error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
  // 4 x 4 pixels need 64 bytes; with 3 the call must fail without leaving a file.
  PixelImage broken{4, 4, {1, 2, 3}};
  EXPECT_FALSE(Screenshot::WritePng(broken, folder.path() / "shot.png", error));
  EXPECT_NE(error.find("no frame"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "shot.png"));
}

}  // namespace
