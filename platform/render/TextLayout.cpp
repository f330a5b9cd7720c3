/*
 * Turns UTF-8 text into textured quads inside a box whose y axis points up. Build decodes the
 * bytes, splits them at newlines, wraps each paragraph to the box width, then aligns the lines and
 * emits a quad per visible glyph. One Shaper both measures and places, so line widths agree with
 * the pen's steps. It also remembers whether a glyph was missing, which becomes Build's result.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "platform/render/FontAtlas.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

struct Line {
  std::size_t begin, end;  // code point range, without the break
  float width;
};

int ContinuationCount(unsigned char lead) {
  // The lead byte's high bits give the sequence length: 0xE2 is followed by 2 bytes. A stray
  // continuation byte such as 0x82 gives -1.
  if (lead < 0x80) return 0;
  if ((lead & 0xE0) == 0xC0) return 1;
  if ((lead & 0xF0) == 0xE0) return 2;
  if ((lead & 0xF8) == 0xF0) return 3;
  return -1;
}

// Measures and shapes with one raster size, scaled to the asked-for size.
class Shaper {
 public:
  // A size of 13.4 uses raster 13 and scale 1.03; sizes above the limit enlarge the largest
  // raster.
  Shaper(FontAtlas& atlas, float pixelSize)
      : atlas_(atlas),
        raster_(std::clamp(int(std::lround(pixelSize)), 1, FontAtlas::kMaxPixelSize)),
        scale_(pixelSize / float(raster_)) {}

  // The glyph, or nullptr (noted as missing) when the atlas is full.
  const FontAtlas::Glyph* Glyph(char32_t c) {
    const FontAtlas::Glyph* glyph = atlas_.Find(c, raster_);
    if (!glyph) missing_ = true;
    return glyph;
  }
  float Advance(char32_t c) {
    const FontAtlas::Glyph* glyph = Glyph(c);
    return glyph ? glyph->advance * scale_ : 0.0f;
  }
  float Kern(char32_t left, char32_t right) const { return atlas_.Kerning(left, right, raster_) * scale_; }
  float Width(const std::u32string& text, std::size_t begin, std::size_t end) {
    float width = 0;
    // The first glyph gets no kerning, just as when Build places the line.
    for (std::size_t i = begin; i < end; ++i) width += (i > begin ? Kern(text[i - 1], text[i]) : 0) + Advance(text[i]);
    return width;
  }
  FontAtlas::Metrics Metrics() const {
    FontAtlas::Metrics m = atlas_.VerticalMetrics(raster_);
    return {m.ascent * scale_, m.descent * scale_, m.lineGap * scale_};
  }
  [[nodiscard]] float scale() const { return scale_; }
  [[nodiscard]] bool missing() const { return missing_; }

 private:
  FontAtlas& atlas_;
  // Must stay declared before scale_, whose initialiser divides by it.
  int raster_;
  float scale_;
  bool missing_ = false;
};

// Splits one paragraph [begin, end) into lines no wider than maxWidth.
void WrapParagraph(Shaper& shaper, const std::u32string& text, std::size_t begin, std::size_t end,
                   float maxWidth, std::vector<Line>& lines) {
  std::size_t lineBegin = begin;
  std::size_t lastBreak = begin;  // end of the last word that fits
  // Runs through i == end so that the last word is tested too. If each character is 1 wide and
  // maxWidth is 5, "aa bb cc" overflows at i = 8, giving the lines [0, 5) and [6, 8).
  for (std::size_t i = begin; i <= end; ++i) {
    if (i < end && text[i] != U' ') continue;
    const float width = shaper.Width(text, lineBegin, i);
    // With no earlier break on the line, a word wider than the box stays whole and sticks out.
    if (width > maxWidth && lastBreak > lineBegin) {
      lines.push_back({lineBegin, lastBreak, shaper.Width(text, lineBegin, lastBreak)});
      lineBegin = lastBreak + 1;
    }
    lastBreak = i;
  }
  lines.push_back({lineBegin, end, shaper.Width(text, lineBegin, end)});
}

float HorizontalFactor(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 0.5f;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
  }
}

float VerticalFactor(TextAnchor a) {  // 0 top, 0.5 middle, 1 bottom
  switch (a) {
    case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 0.5f;
    case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return 1.0f;
    default: return 0.0f;
  }
}

}  // namespace

std::u32string TextLayout::Decode(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const int extra = ContinuationCount(lead);
    // Also catches a sequence cut off by the end of the text, before the loop below would read
    // past it.
    if (extra < 0 || i + std::size_t(extra) + 1 > utf8.size()) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits: for 2 extra bytes the mask is 0x0F, so E2 82 AC becomes
    // 0x20AC.
    char32_t c = extra == 0 ? lead : char32_t(lead & (0x3F >> extra));
    bool valid = true;
    for (int k = 1; k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + std::size_t(k)]);
      if ((next & 0xC0) != 0x80) valid = false;
      c = (c << 6) | (next & 0x3F);
    }
    out.push_back(valid ? c : kReplacement);
    // After a bad sequence just one byte is skipped, so C3 41 gives the replacement and then 'A'.
    i += valid ? std::size_t(extra) + 1 : 1;
  }
  return out;
}

bool TextLayout::Build(FontAtlas& atlas, std::string_view utf8, float pixelSize, glm::vec2 size,
                       TextAnchor alignment, std::vector<Quad>& out) {
  // Nothing to draw counts as success.
  if (!atlas.loaded() || pixelSize <= 0 || utf8.empty()) return true;
  const std::u32string text = Decode(utf8);
  Shaper shaper(atlas, pixelSize);
  std::vector<Line> lines;
  std::size_t begin = 0;
  // The end of the text closes a paragraph too, so "a\n" gives two lines, the second empty.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != U'\n') continue;
    WrapParagraph(shaper, text, begin, i, size.x, lines);
    begin = i + 1;
  }
  const FontAtlas::Metrics metrics = shaper.Metrics();
  // Descent is negative below the baseline: ascent 10, descent -3 and gap 1 make 14. The gap falls
  // between lines, so two lines take 27.
  const float lineHeight = metrics.ascent - metrics.descent + metrics.lineGap;
  const float blockHeight = float(lines.size()) * lineHeight - metrics.lineGap;
  const float top = size.y - (size.y - blockHeight) * VerticalFactor(alignment);
  float baseline = top - metrics.ascent;
  for (const Line& line : lines) {
    float pen = (size.x - line.width) * HorizontalFactor(alignment);
    for (std::size_t i = line.begin; i < line.end; ++i) {
      if (i > line.begin) pen += shaper.Kern(text[i - 1], text[i]);
      const FontAtlas::Glyph* glyph = shaper.Glyph(text[i]);
      // A missing glyph leaves no quad and no advance, as in Width.
      if (!glyph) continue;
      const glm::vec2 origin(pen, baseline);
      if (glyph->visible)
        out.push_back({origin + glyph->min * shaper.scale(), origin + glyph->max * shaper.scale(), glyph->uvMin,
                       glyph->uvMax});
      pen += glyph->advance * shaper.scale();
    }
    baseline -= lineHeight;
  }
  return !shaper.missing();
}
