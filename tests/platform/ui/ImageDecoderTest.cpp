/*
 * Tests the image decoder with small images encoded in memory and with hand-made or cut-off files.
 * Good files must become RGBA rows from the top, whichever of the two formats they use. Bad ones
 * must be refused with an error that contains an expected phrase. Headers that declare huge sizes
 * carry almost no pixel data, so the size limits are tested without large inputs.
 */
#include "platform/ui/ImageDecoder.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Encoded(bool jpeg, int width, int height) {
  // White and opaque throughout; clearing green and blue of the first pixel then leaves it red.
  std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4, 255);
  rgba[1] = rgba[2] = 0;  // red at the top left
  Bytes out;
  // The encoder may hand over its output in several pieces, so each call adds to the end.
  const auto append = [](void* context, void* data, int size) {
    auto* bytes = static_cast<Bytes*>(context);
    bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
  };
  if (jpeg) {
    stbi_write_jpg_to_func(append, &out, width, height, 4, rgba.data(), 95);
  } else {
    // The last argument is the length of a row in bytes, four for each pixel.
    stbi_write_png_to_func(append, &out, width, height, 4, rgba.data(), width * 4);
  }
  return out;
}

void PutBigEndian(Bytes& bytes, std::size_t at, std::uint32_t value, int size) {
  // Highest byte first: 0x0102 in two bytes is shifted by 8 and then by 0, giving 01 02. The range
  // must already exist in the vector.
  for (int i = 0; i < size; ++i) bytes[at + std::size_t(i)] = std::uint8_t(value >> (8 * (size - 1 - i)));
}

// A PNG signature, IHDR chunk declaring width x height and the start of its data (with right CRCs).
Bytes PngHeader(std::uint32_t width, std::uint32_t height) {
  Bytes bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
  // Room for the 13 bytes of IHDR data and its 4 byte CRC, zero until filled in below.
  bytes.resize(bytes.size() + 13 + 4);
  // The data begins at 16: 8 bytes of signature, 4 of length and 4 of chunk type.
  PutBigEndian(bytes, 16, width, 4);
  PutBigEndian(bytes, 20, height, 4);
  bytes[24] = 8;  // bit depth
  bytes[25] = 6;  // RGBA
  // A chunk's CRC covers its type and data but not its length: 4 + 13 = 17 bytes from offset 12.
  // It must be computed after the fields above are set.
  PutBigEndian(bytes, 29, std::uint32_t(crc32(0, bytes.data() + 12, 17)), 4);
  // The header is read up to the first image data chunk.
  const Bytes idat{0, 0, 0, 2, 'I', 'D', 'A', 'T', 0x78, 0x9C};
  bytes.insert(bytes.end(), idat.begin(), idat.end());
  bytes.resize(bytes.size() + 4);
  // Again type and data, 4 + 2 bytes, skipping the length.
  PutBigEndian(bytes, bytes.size() - 4, std::uint32_t(crc32(0, idat.data() + 4, 6)), 4);
  return bytes;
}

// A good JPEG whose frame header is rewritten to declare width x height.
Bytes JpegDeclaring(std::uint16_t width, std::uint16_t height) {
  Bytes bytes = Encoded(true, 8, 8);
  // Starts after the two byte start marker. The bound keeps the last byte written, i + 8, inside
  // the file.
  for (std::size_t i = 2; i + 9 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xC0) {
      // After the marker come two bytes of length and one of precision, then the height before the
      // width.
      PutBigEndian(bytes, i + 5, height, 2);
      PutBigEndian(bytes, i + 7, width, 2);
      break;
    }
  }
  return bytes;
}

// Copies by the string's length, so zero bytes inside the test data are kept.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(ImageDecoderTest, DecodesPngAndJpegToRgbaRowsFromTheTop) {
  for (const bool jpeg : {false, true}) {
    std::string error;
    const auto image =
        DecodeImage(Encoded(jpeg, 16, 8), jpeg ? ImageFormat::Jpeg : ImageFormat::Png, ImageLimits{}, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->height, 8);
    ASSERT_EQ(image->rgba.size(), 16u * 8u * 4u);
    // JPEG is lossy, so colours are compared with a margin; alpha must be exactly 255 even though
    // JPEG stores none.
    EXPECT_GT(image->rgba[0], 200);
    EXPECT_EQ(image->rgba[3], 255);
    // Green of pixel 15, the last in the first row.
    EXPECT_GT(image->rgba[4 * 15 + 1], 200) << "white at the top right";
  }
}

TEST(ImageDecoderTest, FormatsAreNamedByTheExtension) {
  EXPECT_EQ(ImageFormatOf("sprites/Coin.png"), ImageFormat::Png);
  EXPECT_EQ(ImageFormatOf("a/B.JPG"), ImageFormat::Jpeg);
  EXPECT_EQ(ImageFormatOf("b.jpeg"), ImageFormat::Jpeg);
  EXPECT_EQ(ImageFormatOf("c.tga"), std::nullopt);
  // A name without a dot has no extension, even if it spells one.
  EXPECT_EQ(ImageFormatOf("png"), std::nullopt);
}

// The expected text is a part of the error message, not the whole of it.
struct BadImage {
  const char* name;
  Bytes bytes;
  ImageFormat format;
  const char* expected;
};

class BadImageTest : public ::testing::TestWithParam<BadImage> {};

TEST_P(BadImageTest, IsRefusedWithOneClearError) {
  std::string error;
  ImageLimits limits;
  // Makes 4096 the largest side allowed, so the case of 4096 x 4097 is one row over.
  limits.maxSide = 4096;
  EXPECT_FALSE(DecodeImage(GetParam().bytes, GetParam().format, limits, error));
  EXPECT_NE(error.find(GetParam().expected), std::string::npos) << error;
}

// Keeping 60 bytes of a PNG leaves the 33 bytes of signature and IHDR whole, so the size is
// readable and the failure comes from the cut image data.
Bytes Truncated(Bytes bytes, std::size_t keep) {
  bytes.resize(keep);
  return bytes;
}

// Inputs that crashed or exhausted the previous, format-sniffing decoder are
// refused by their extension before any decoding.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadImageTest,
    ::testing::Values(
        BadImage{"SixteenBitPnmAsPng", Text("P6\n1 1\n65535\n\xff\xff\xff\xff"), ImageFormat::Png, "not a PNG file"},
        BadImage{"HugeTgaAsPng", Text(std::string("\0\0\2\0\0\0\0\0\0\0\0\0\xff\xff\0\x20\x20\0", 18) + "xxxxxxxxx"),
                 ImageFormat::Png, "not a PNG file"},
        BadImage{"HugeBmpAsPng", Text(std::string("BM\x36\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\xff\xff\0\0\0\x20\0\0\1\0\x18", 29)),
                 ImageFormat::Png, "not a PNG file"},
        BadImage{"JpegAsPng", Encoded(true, 2, 2), ImageFormat::Png, "not a PNG file"},
        BadImage{"PngAsJpeg", Encoded(false, 2, 2), ImageFormat::Jpeg, "not a JPEG file"},
        BadImage{"PngTooWide", PngHeader(65535, 8192), ImageFormat::Png, "65535 x 8192 pixels is larger"},
        BadImage{"PngTooManyPixels", PngHeader(4096, 4097), ImageFormat::Png, "is larger than the limit"},
        BadImage{"JpegTooWide", JpegDeclaring(60000, 16), ImageFormat::Jpeg, "60000 x 16 pixels is larger"},
        BadImage{"PngTruncated", Truncated(Encoded(false, 32, 32), 60), ImageFormat::Png, "not a valid PNG file"},
        BadImage{"JpegTruncated", Truncated(Encoded(true, 32, 32), 300), ImageFormat::Jpeg, "not a valid JPEG file"},
        BadImage{"Empty", Bytes{}, ImageFormat::Jpeg, "not a JPEG file"}),
    [](const ::testing::TestParamInfo<BadImage>& info) { return std::string(info.param.name); });

}  // namespace
