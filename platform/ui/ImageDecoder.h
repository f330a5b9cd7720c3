#pragma once
// Decoding of image assets: PNG through libpng, JPEG through libjpeg-turbo, to
// 8-bit RGBA rows from the top. A pure function of the bytes, the format the
// asset's kind names and the size limits, so it can be fed anything.
//
// The bytes must be of the format the asset's extension names (a ".png" that
// holds a JPEG is refused), and the image must fit the limits before any pixel
// memory is taken. JPEG data the library has to patch up (a truncated or
// corrupt stream, which it would fill with grey) is refused too.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

enum class ImageFormat { Png, Jpeg };

struct ImageLimits {
  // The settings that override the defaults.
  static constexpr const char* kMaxSideSetting = "image.maxSide";
  static constexpr const char* kMaxPixelsSetting = "image.maxPixels";
  // What a GLES 3 texture of ours may be, and 64 MB of RGBA.
  static constexpr int kDefaultMaxSide = 8192;
  static constexpr std::int64_t kDefaultMaxPixels = 4096 * 4096;

  int maxSide = kDefaultMaxSide;                  // width and height each
  std::int64_t maxPixels = kDefaultMaxPixels;     // width x height
};

struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  // width x height x 4 bytes
};

// The format a file name's extension names (".png", ".jpg", ".jpeg", any case);
// nullopt for any other.
std::optional<ImageFormat> ImageFormatOf(std::string_view fileName);

// The image, or nullopt with error set to what is wrong ("not a PNG file",
// "4096 x 65535 pixels is larger than ...", the library's complaint).
std::optional<DecodedImage> DecodeImage(std::span<const std::uint8_t> bytes, ImageFormat format,
                                        const ImageLimits& limits, std::string& error);
