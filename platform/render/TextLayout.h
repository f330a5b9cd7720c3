#pragma once
// TextLayout: places the glyphs of a label in its rectangle. Lines break at
// '\n' and wrap between words that would run past the right edge; a word
// longer than a line stays whole. Lines that overflow the rectangle's height
// are still placed (they show past its edge, as labels do).

#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/ui/Text.h"

class FontAtlas;

class TextLayout {
 public:
  struct Quad {
    glm::vec2 min, max;      // pixels from the rectangle's bottom left, y up
    glm::vec2 uvMin, uvMax;  // atlas coordinates, v down
  };

  // Lays out utf8 at an em size of pixelSize in a rectangle of size pixels.
  // Returns false when some glyph did not fit in the atlas this frame.
  static bool Build(FontAtlas& atlas, std::string_view utf8, float pixelSize, glm::vec2 size,
                    TextAnchor alignment, std::vector<Quad>& out);

  // Code points of UTF-8 text; malformed bytes become U+FFFD.
  static std::u32string Decode(std::string_view utf8);
};
