// Image assets: the same bytes as a .png and as a .jpg. The limits are smaller
// than the game's defaults so each input decodes quickly; the checks are the same.
#include "fuzz/FuzzTarget.h"
#include "platform/ui/ImageDecoder.h"

FUZZ_TARGET(image) {
  ImageLimits limits;
  limits.maxSide = 2048;
  limits.maxPixels = 1 << 20;
  for (const ImageFormat format : {ImageFormat::Png, ImageFormat::Jpeg}) {
    std::string error;
    if (const auto image = DecodeImage({data, size}, format, limits, error)) {
      FUZZ_CHECK(image->width > 0 && image->height > 0);
      FUZZ_CHECK(image->rgba.size() == std::size_t(image->width) * std::size_t(image->height) * 4);
    } else {
      FUZZ_CHECK(!error.empty());
    }
  }
  return 0;
}
