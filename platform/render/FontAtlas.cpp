/*
 * Packs glyph bitmaps into a square texture in shelves, filled left to right, each as tall as its
 * tallest glyph. Find answers from the cache or has Rasterise measure the glyph, reserve room and
 * write its coverage. A failed reservation marks the atlas full; from then on only cached glyphs
 * are found, until BeginFrame empties everything. Pointers from Find survive later insertions but
 * not a clear, so they must not be kept across BeginFrame or Load.
 */
#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <cmath>

#include "platform/util/FileContents.h"

namespace {

constexpr int kPadding = 1;
constexpr int kSolidBlock = 4;

// The size fills the upper 32 bits and the codepoint the lower, so the same letter at 16 and at 17
// pixels gets two entries.
std::uint64_t KeyOf(char32_t codepoint, int pixelSize) {
  return (std::uint64_t(std::uint32_t(pixelSize)) << 32) | std::uint32_t(codepoint);
}

}  // namespace

FontAtlas::FontAtlas() { Clear(); }

bool FontAtlas::Load(const std::filesystem::path& file, std::string& error) {
  auto bytes = ReadFileBytes(file);
  if (!bytes) {
    error = "cannot open the font file " + file.string();
    return false;
  }
  std::vector<std::uint8_t>& data = *bytes;
  const int offset = data.empty() ? -1 : stbtt_GetFontOffsetForIndex(data.data(), 0);
  stbtt_fontinfo font{};
  if (offset < 0 || !stbtt_InitFont(&font, data.data(), offset)) {
    error = "not a TrueType font: " + file.string();
    return false;
  }
  fontData_ = std::move(data);
  // The info points into the data, which moved without reallocating.
  font_ = font;
  // Cache keys do not name the font, so glyphs of the previous one have to go.
  Clear();
  return true;
}

void FontAtlas::Clear() {
  pixels_.assign(std::size_t(kSize) * kSize, 0);
  glyphs_.clear();
  for (int y = 0; y < kSolidBlock; ++y)
    std::fill_n(pixels_.begin() + std::ptrdiff_t(y) * kSize, kSolidBlock, std::uint8_t(255));
  // The middle of the block, 2 / 1024, leaves solid texels on every side, so linear filtering
  // cannot pick up a neighbour.
  solidUv_ = glm::vec2(kSolidBlock * 0.5f / kSize);
  cursorX_ = kSolidBlock + kPadding;
  cursorY_ = 0;
  shelfHeight_ = kSolidBlock;
  full_ = false;
  dirty_ = true;
}

void FontAtlas::BeginFrame() {
  if (full_) Clear();
}

bool FontAtlas::Reserve(int width, int height, int& x, int& y) {
  if (width + kPadding > kSize || height + kPadding > kSize) return false;
  // With the cursor at 1000 a glyph 30 wide would need 1031 texels, so it opens a new shelf at x
  // 0, one texel of padding below the tallest glyph of the last shelf.
  if (cursorX_ + width + kPadding > kSize) {
    cursorX_ = 0;
    cursorY_ += shelfHeight_ + kPadding;
    shelfHeight_ = 0;
  }
  if (cursorY_ + height + kPadding > kSize) return false;
  x = cursorX_;
  y = cursorY_;
  cursorX_ += width + kPadding;
  shelfHeight_ = std::max(shelfHeight_, height);
  return true;
}

const FontAtlas::Glyph* FontAtlas::Find(char32_t codepoint, int pixelSize) {
  if (!loaded() || pixelSize < 1) return nullptr;
  // Clamped before the key is made, so requests for 200 and 160 pixels share one entry.
  pixelSize = std::min(pixelSize, kMaxPixelSize);
  const std::uint64_t key = KeyOf(codepoint, pixelSize);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  if (full_) return nullptr;
  Glyph glyph = Rasterise(codepoint, pixelSize);
  // Rasterise may just have run out of room; its unplaced glyph is not cached.
  if (full_) return nullptr;
  return &glyphs_.emplace(key, glyph).first->second;
}

FontAtlas::Glyph FontAtlas::Rasterise(char32_t codepoint, int pixelSize) {
  const float scale = stbtt_ScaleForMappingEmToPixels(&font_, float(pixelSize));
  const int index = stbtt_FindGlyphIndex(&font_, int(codepoint));
  int advance = 0, bearing = 0;
  stbtt_GetGlyphHMetrics(&font_, index, &advance, &bearing);
  Glyph glyph;
  glyph.advance = float(advance) * scale;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBox(&font_, index, scale, scale, &x0, &y0, &x1, &y1);
  const int width = x1 - x0, height = y1 - y0;
  // A space has no bitmap: it takes no room in the atlas but still carries its advance.
  if (width <= 0 || height <= 0) return glyph;
  int x = 0, y = 0;
  if (!Reserve(width, height, x, y)) {
    full_ = true;
    return glyph;
  }
  stbtt_MakeGlyphBitmap(&font_, pixels_.data() + std::ptrdiff_t(y) * kSize + x, width, height, kSize, scale,
                        scale, index);
  glyph.visible = true;
  // stb_truetype measures y downwards from the baseline, so the signs flip and the ends swap: y0 =
  // -12, y1 = 3 becomes min.y = -3, max.y = 12.
  glyph.min = {float(x0), float(-y1)};
  glyph.max = {float(x1), float(-y0)};
  glyph.uvMin = glm::vec2(float(x), float(y)) / float(kSize);
  glyph.uvMax = glm::vec2(float(x + width), float(y + height)) / float(kSize);
  dirty_ = true;
  return glyph;
}

float FontAtlas::Kerning(char32_t left, char32_t right, int pixelSize) const {
  if (!loaded()) return 0;
  const float scale = stbtt_ScaleForMappingEmToPixels(&font_, float(std::min(pixelSize, kMaxPixelSize)));
  return float(stbtt_GetCodepointKernAdvance(&font_, int(left), int(right))) * scale;
}

FontAtlas::Metrics FontAtlas::VerticalMetrics(int pixelSize) const {
  if (!loaded()) return {float(pixelSize), 0, 0};
  const float scale = stbtt_ScaleForMappingEmToPixels(&font_, float(std::min(pixelSize, kMaxPixelSize)));
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&font_, &ascent, &descent, &gap);
  return {float(ascent) * scale, float(descent) * scale, float(gap) * scale};
}
