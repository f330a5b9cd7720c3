#pragma once
// FontAtlas: glyphs of one TrueType font rasterised on demand (stb_truetype)
// into one 8-bit coverage texture, per pixel size. A solid block at the top
// left lets plain colour rectangles share the texture with text, so the
// interface draws in few batches.
//
// When the atlas is full a glyph is not drawn in that frame and BeginFrame
// starts the next frame with an empty atlas.

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <stb_truetype.h>

class FontAtlas {
 public:
  static constexpr int kSize = 1024;
  // Glyphs larger than this are rasterised at this size and scaled up.
  static constexpr int kMaxPixelSize = 160;
  static constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

  struct Glyph {
    glm::vec2 uvMin, uvMax;  // texture rectangle; v grows downwards
    glm::vec2 min, max;      // quad relative to the pen on the baseline, y up, pixels
    float advance = 0;
    bool visible = false;    // false for spaces and other empty glyphs
  };
  struct Metrics {
    float ascent, descent, lineGap;  // pixels; descent is negative
  };

  FontAtlas();

  // Reads a TrueType file. On failure the atlas keeps the font it had (if any)
  // and error says why.
  bool Load(const std::filesystem::path& file, std::string& error);
  [[nodiscard]] bool loaded() const { return !fontData_.empty(); }

  // The glyph at an em size in pixels, or nullptr when the atlas has no room.
  const Glyph* Find(char32_t codepoint, int pixelSize);
  [[nodiscard]] float Kerning(char32_t left, char32_t right, int pixelSize) const;
  [[nodiscard]] Metrics VerticalMetrics(int pixelSize) const;

  // Texture coordinates inside the solid block.
  [[nodiscard]] glm::vec2 solidUv() const { return solidUv_; }
  [[nodiscard]] const std::vector<std::uint8_t>& pixels() const { return pixels_; }
  // Set whenever pixels change; the renderer uploads and clears it.
  [[nodiscard]] bool dirty() const { return dirty_; }
  void ClearDirty() { dirty_ = false; }
  // Empties a full atlas; call before laying out a frame.
  void BeginFrame();

 private:
  void Clear();
  bool Reserve(int width, int height, int& x, int& y);
  Glyph Rasterise(char32_t codepoint, int pixelSize);

  std::vector<unsigned char> fontData_;
  stbtt_fontinfo font_{};
  std::vector<std::uint8_t> pixels_;
  std::unordered_map<std::uint64_t, Glyph> glyphs_;
  glm::vec2 solidUv_{0};
  int cursorX_ = 0, cursorY_ = 0, shelfHeight_ = 0;
  bool full_ = false;
  bool dirty_ = true;
};
