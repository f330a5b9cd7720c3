/*
 * Turns encoded image bytes into RGBA rows, after choosing the format from a file name. A
 * signature check comes first, then one path for PNG and one for JPEG. Both paths read the header,
 * pass its width and height through the same limit check, and only then size the pixel buffer. The
 * JPEG path hands libjpeg a set of callbacks that leave the library by longjmp, and a single job
 * object carries input, limits, output and error text between them. Failures come back as nullopt
 * with the reason in error.
 */
#include "platform/ui/ImageDecoder.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <png.h>

namespace {

constexpr std::array<std::uint8_t, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::array<std::uint8_t, 3> kJpegSignature{0xFF, 0xD8, 0xFF};
// A progressive JPEG may hold any number of scans, each a pass over the whole
// image: real files have about ten, crafted ones take minutes.
constexpr int kMaxJpegScans = 100;

template <std::size_t N>
bool StartsWith(std::span<const std::uint8_t> bytes, const std::array<std::uint8_t, N>& signature) {
  // The size test comes first so that input shorter than the signature is never read past its end.
  return bytes.size() >= N && std::equal(signature.begin(), signature.end(), bytes.begin());
}

// Both decoders pass 32-bit sizes, so the 64-bit product cannot overflow. With the default limits
// 8192 x 2048 is exactly 16777216 pixels and passes, while 8192 x 2049 is refused. A negative
// maxPixels counts as 0 and refuses every image.
bool WithinLimits(std::uint64_t width, std::uint64_t height, const ImageLimits& limits, std::string& error) {
  if (width == 0 || height == 0) {
    error = "the image has no pixels";
    return false;
  }
  if (width > std::uint64_t(limits.maxSide) || height > std::uint64_t(limits.maxSide) ||
      width * height > std::uint64_t(std::max<std::int64_t>(limits.maxPixels, 0))) {
    error = std::to_string(width) + " x " + std::to_string(height) + " pixels is larger than the limit of " +
            std::to_string(limits.maxSide) + " a side and " + std::to_string(limits.maxPixels) + " in all";
    return false;
  }
  return true;
}

std::optional<DecodedImage> DecodePng(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                      std::string& error) {
  png_image image{};
  // libpng checks this field and refuses the structure when it is not set.
  image.version = PNG_IMAGE_VERSION;
  // The simplified interface keeps libpng's error jumps inside libpng.
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = std::string("not a valid PNG file: ") + image.message;
    return std::nullopt;
  }
  // Frees libpng's read state on every way out from here, including a refusal by the limits.
  struct Release {
    png_image& image;
    ~Release() { png_image_free(&image); }
  } release{image};
  if (!WithinLimits(image.width, image.height, limits, error)) return std::nullopt;
  // PNG_IMAGE_SIZE depends on the format, so this must be set before the buffer is sized: 100 x 50
  // pixels at 4 bytes each gives 20000 bytes.
  image.format = PNG_FORMAT_RGBA;
  DecodedImage out;
  out.width = int(image.width);
  out.height = int(image.height);
  out.rgba.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
    error = std::string("not a valid PNG file: ") + image.message;
    return std::nullopt;
  }
  return out;
}

// libjpeg reports errors by a call that must not return: it jumps back to the
// setjmp in RunJpeg. Everything that call leaves behind lives in the job, not
// in locals of the function that called setjmp.
struct JpegJob {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errors{};
  jpeg_progress_mgr progress{};
  std::jmp_buf jump{};
  // Filled before each jump, because longjmp itself carries only an int.
  char message[JMSG_LENGTH_MAX] = {};
  bool corrupt = false;  // stopped at a warning
  std::span<const std::uint8_t> bytes;
  const ImageLimits* limits = nullptr;
  // Set only when the limits refuse the image; DecodeJpeg tests it to choose the message.
  std::string limitError;
  // Points at an object in DecodeJpeg's frame, which a jump does not unwind, so its pixel vector
  // is still destroyed normally.
  DecodedImage* out = nullptr;
};

JpegJob& JobOf(j_common_ptr cinfo) { return *static_cast<JpegJob*>(cinfo->client_data); }

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
  JpegJob& job = JobOf(cinfo);
  (*cinfo->err->format_message)(cinfo, job.message);
  std::longjmp(job.jump, 1);
}

// A warning means damaged data the library would patch up: stop at the first,
// which also bounds the time a truncated stream of a large image can take.
void OnJpegMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;  // trace messages
  JpegJob& job = JobOf(cinfo);
  (*cinfo->err->format_message)(cinfo, job.message);
  job.corrupt = true;
  std::longjmp(job.jump, 1);
}

// libjpeg calls this while it works through the data. Scan 100 still passes and scan 101 ends the
// decode.
void OnJpegProgress(j_common_ptr cinfo) {
  JpegJob& job = JobOf(cinfo);
  if (job.cinfo.input_scan_number <= kMaxJpegScans) return;
  std::snprintf(job.message, sizeof job.message, "more than %d progressive scans", kMaxJpegScans);
  std::longjmp(job.jump, 1);
}

bool RunJpeg(JpegJob& job) {
  job.cinfo.err = jpeg_std_error(&job.errors);
  job.errors.error_exit = &OnJpegError;
  job.errors.emit_message = &OnJpegMessage;
  job.cinfo.client_data = &job;
  // Returns 0 when armed and 1 when a callback jumps back. It must come before the first library
  // call that can fail. Since cinfo starts zeroed, destroying it is harmless even if creation
  // stopped early.
  if (setjmp(job.jump)) {
    jpeg_destroy_decompress(&job.cinfo);
    return false;
  }
  jpeg_create_decompress(&job.cinfo);
  // Attached after jpeg_create_decompress, which clears the structure except for err and
  // client_data.
  job.progress.progress_monitor = &OnJpegProgress;
  job.cinfo.progress = &job.progress;
  jpeg_mem_src(&job.cinfo, job.bytes.data(), static_cast<unsigned long>(job.bytes.size()));
  jpeg_read_header(&job.cinfo, TRUE);
  // Checked before jpeg_start_decompress, where the library takes its own image-sized working
  // memory.
  if (!WithinLimits(job.cinfo.image_width, job.cinfo.image_height, *job.limits, job.limitError)) {
    jpeg_destroy_decompress(&job.cinfo);
    return false;
  }
  // Must sit between the two calls: reading the header resets the output colour space to a
  // default, and starting fixes it. The fourth byte of each pixel is filled as opaque.
  job.cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&job.cinfo);
  DecodedImage& out = *job.out;
  out.width = int(job.cinfo.output_width);
  out.height = int(job.cinfo.output_height);
  out.rgba.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
  while (job.cinfo.output_scanline < job.cinfo.output_height) {
    // The library advances output_scanline as rows are read. For an image 200 wide, row 3 starts
    // at byte 3 x 200 x 4 = 2400.
    JSAMPROW row = out.rgba.data() + std::size_t(job.cinfo.output_scanline) * std::size_t(out.width) * 4;
    jpeg_read_scanlines(&job.cinfo, &row, 1);
  }
  // Reads on to the end marker, so a warning here still refuses an image whose rows are all
  // decoded.
  jpeg_finish_decompress(&job.cinfo);
  jpeg_destroy_decompress(&job.cinfo);
  return true;
}

std::optional<DecodedImage> DecodeJpeg(std::span<const std::uint8_t> bytes, const ImageLimits& limits,
                                       std::string& error) {
  DecodedImage out;
  JpegJob job;
  job.bytes = bytes;
  job.limits = &limits;
  job.out = &out;
  if (!RunJpeg(job)) {
    error = !job.limitError.empty() ? job.limitError
            : std::string(job.corrupt ? "not a valid JPEG file: corrupt data: " : "not a valid JPEG file: ") + job.message;
    return std::nullopt;
  }
  return out;
}

}  // namespace

// Only the text after the last dot counts: "a.b.PNG" gives Png, while "photo." has an empty
// extension and gives nullopt.
std::optional<ImageFormat> ImageFormatOf(std::string_view fileName) {
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string extension(fileName.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  if (extension == "png") return ImageFormat::Png;
  if (extension == "jpg" || extension == "jpeg") return ImageFormat::Jpeg;
  return std::nullopt;
}

std::optional<DecodedImage> DecodeImage(std::span<const std::uint8_t> bytes, ImageFormat format,
                                        const ImageLimits& limits, std::string& error) {
  if (format == ImageFormat::Png) {
    if (!StartsWith(bytes, kPngSignature)) {
      error = "not a PNG file";
      return std::nullopt;
    }
    return DecodePng(bytes, limits, error);
  }
  if (!StartsWith(bytes, kJpegSignature)) {
    error = "not a JPEG file";
    return std::nullopt;
  }
  return DecodeJpeg(bytes, limits, error);
}
