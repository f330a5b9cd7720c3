// Labels: UTF-8 decoding, alignment inside the rectangle, wrapping, and the
// glyph atlas.

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/render/FontAtlas.h"
#include "platform/render/TextLayout.h"

namespace {

// Checks text layout in two parts: decoding against a table of byte strings, which needs no font,
// and quad building with a real font. The fixture loads the default font into an atlas, and the
// layout tests judge the quads that Build returns by their bounds, count and tops, with tolerances
// instead of exact glyph positions. The atlas tests cover reuse, filling up, and files that do not
// load.
struct DecodeCase {
  std::string utf8;
  std::u32string expected;
};

TEST(TextLayoutDecode, DecodesAndReplacesMalformedBytes) {
  const DecodeCase cases[] = {
      {"Level 1", U"Level 1"},
      {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
      {"\xE8\x83\x9C\xE5\x88\xA9", U"\u80DC\u5229"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"a\xFFz", U"a\uFFFDz"},            // a byte that starts nothing
      {"a\xC3", U"a\uFFFD"},              // cut short at the end
      {"\xE8\x41\x42", U"\uFFFDAB"},      // continuation missing
  };
  for (const DecodeCase& c : cases) EXPECT_EQ(TextLayout::Decode(c.utf8), c.expected) << c.utf8;
}

class TextLayoutTest : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture for each test, so the atlas starts fresh and filling it in one
  // test cannot affect another. Without the font file the tests are skipped, not failed.
  void SetUp() override {
    if (!std::filesystem::exists(FontAtlas::kDefaultFontPath))
      GTEST_SKIP() << "the default font " << FontAtlas::kDefaultFontPath << " is not installed (fonts-dejavu-core)";
    std::string error;
    ASSERT_TRUE(atlas.Load(FontAtlas::kDefaultFontPath, error)) << error;
  }

  struct Box {
    // Starts inside out, so the first quad replaces both corners. With no quads the box stays
    // inverted.
    glm::vec2 min{1e9f}, max{-1e9f};
  };
  Box Bounds(const std::vector<TextLayout::Quad>& quads) {
    Box box;
    for (const auto& q : quads) {
      box.min = glm::min(box.min, q.min);
      box.max = glm::max(box.max, q.max);
    }
    return box;
  }

  FontAtlas atlas;
};

TEST_F(TextLayoutTest, AlignsTheTextInsideItsRectangle) {
  const glm::vec2 size(400, 200);
  struct Case {
    TextAnchor anchor;
    float x;  // 0 left, 0.5 centre, 1 right
    float y;  // 0 bottom, 0.5 middle, 1 top
  } cases[] = {{TextAnchor::UpperLeft, 0, 1},     {TextAnchor::MiddleCenter, 0.5f, 0.5f},
               {TextAnchor::LowerRight, 1, 0},    {TextAnchor::UpperCenter, 0.5f, 1},
               {TextAnchor::MiddleLeft, 0, 0.5f}, {TextAnchor::LowerCenter, 0.5f, 0}};
  for (const Case& c : cases) {
    std::vector<TextLayout::Quad> quads;
    ASSERT_TRUE(TextLayout::Build(atlas, "Level 1", 40, size, c.anchor, quads));
    // "Level 1" has seven characters, but the space gets no quad.
    ASSERT_EQ(quads.size(), 6u) << "one quad per visible glyph";
    const Box box = Bounds(quads);
    // Slack is the room left beside the text, and the anchor's fraction of it is where the box
    // should start. A box 100 wide in 400 leaves 300: left starts near 0, centre near 150, right
    // near 300.
    const float slackX = size.x - (box.max.x - box.min.x), slackY = size.y - (box.max.y - box.min.y);
    // The glyphs' box sits where the anchor says, within the font's side bearings and line spacing.
    EXPECT_NEAR(box.min.x, slackX * c.x, 8.0f) << int(c.anchor);
    EXPECT_NEAR(box.min.y, slackY * c.y, 16.0f) << int(c.anchor);
  }
}

TEST_F(TextLayoutTest, WrapsBetweenWordsAndAtLineBreaks) {
  std::vector<TextLayout::Quad> one, wrapped, broken;
  TextLayout::Build(atlas, "gold gold gold", 30, {1000, 300}, TextAnchor::UpperLeft, one);
  TextLayout::Build(atlas, "gold gold gold", 30, {120, 300}, TextAnchor::UpperLeft, wrapped);
  TextLayout::Build(atlas, "gold\ngold", 30, {1000, 300}, TextAnchor::UpperLeft, broken);
  // Counts lines by the tops of the quads. Letters on one line differ in height, as "o" and "l"
  // do, so a top within 20 of one already noted counts as the same line.
  const auto lines = [](const std::vector<TextLayout::Quad>& quads) {
    std::vector<float> tops;
    for (const auto& q : quads)
      if (std::none_of(tops.begin(), tops.end(), [&](float t) { return std::abs(t - q.max.y) < 20; }))
        tops.push_back(q.max.y);
    return tops.size();
  };
  EXPECT_EQ(lines(one), 1u);
  EXPECT_EQ(lines(wrapped), 3u);
  EXPECT_EQ(lines(broken), 2u);
  // Spaces give no quads, so breaking at them must leave the number of glyphs unchanged.
  EXPECT_EQ(one.size(), wrapped.size());
  for (const auto& q : wrapped) EXPECT_LE(q.max.x, 120.0f);
}

TEST_F(TextLayoutTest, LargerSizesScaleTheGlyphs) {
  std::vector<TextLayout::Quad> small, large;
  TextLayout::Build(atlas, "8", 20, {500, 500}, TextAnchor::LowerLeft, small);
  TextLayout::Build(atlas, "8", 400, {500, 500}, TextAnchor::LowerLeft, large);
  ASSERT_EQ(small.size(), 1u);
  ASSERT_EQ(large.size(), 1u);
  // 400 / 20 = 20; the margin of 2 leaves room for rounding in the small glyph's box.
  const float ratio = (large[0].max.y - large[0].min.y) / (small[0].max.y - small[0].min.y);
  EXPECT_NEAR(ratio, 20.0f, 2.0f) << "beyond the largest raster size glyphs are scaled, not clipped";
}

TEST_F(TextLayoutTest, AtlasKeepsEachGlyphOnceAndRefillsWhenFull) {
  const FontAtlas::Glyph* first = atlas.Find(U'A', 32);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(atlas.Find(U'A', 32), first);
  // Clears the flag set so far, so that the check after the loop shows that the new glyphs set it
  // again.
  atlas.ClearDirty();
  int placed = 0;
  // Each size adds 26 new glyphs, because the atlas keeps a glyph per character and size. Failed
  // lookups are not counted and do not end the loop.
  for (int size = 100; size <= FontAtlas::kMaxPixelSize && placed < 10000; ++size)
    for (char32_t c = U'A'; c <= U'Z'; ++c)
      if (atlas.Find(c, size)) ++placed;
  EXPECT_TRUE(atlas.dirty());
  // This relies on the atlas filling up before Q at size 159 is reached, since a glyph already
  // placed would still be found.
  EXPECT_EQ(atlas.Find(U'Q', 159), nullptr) << "a full atlas places nothing more this frame";
  atlas.BeginFrame();
  EXPECT_NE(atlas.Find(U'Q', 159), nullptr) << "the next frame starts with room";
}

TEST(FontAtlas, RefusesFilesThatAreNotFonts) {
  FontAtlas atlas;
  std::string error;
  EXPECT_FALSE(atlas.Load("/nonexistent/font.ttf", error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
  const auto notFont = std::filesystem::temp_directory_path() / "bastion-not-a-font.ttf";
  { std::ofstream(notFont) << "plain text, not a font"; }
  // The stream above was a temporary, so the text is flushed and the file closed before Load reads
  // it.
  EXPECT_FALSE(atlas.Load(notFont, error));
  EXPECT_NE(error.find("not a TrueType font"), std::string::npos);
  std::filesystem::remove(notFont);
  EXPECT_FALSE(atlas.loaded());
  std::vector<TextLayout::Quad> quads;
  // Building text without a loaded font counts as success and gives no quads.
  EXPECT_TRUE(TextLayout::Build(atlas, "x", 20, {100, 100}, TextAnchor::UpperLeft, quads));
  EXPECT_TRUE(quads.empty());
}

}  // namespace
