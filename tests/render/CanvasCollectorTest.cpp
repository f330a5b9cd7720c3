// The interface as the renderer draws it: images where their rectangles are,
// fills, colours, draw order, text, and few draw runs.

#include <gtest/gtest.h>

#include <glm/common.hpp>

#include <filesystem>

#include "platform/camera/Screen.h"
#include "platform/render/CanvasCollector.h"
#include "platform/render/FontAtlas.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiScene.h"
#include "tests/support/TestRuntime.h"

namespace {

// Owns the atlas, the collector and one canvas. The atlas is declared before the collector that is
// built from it, and members are initialised in that order.
class CanvasCollectorTest : public RuntimeTest {
 protected:
  CanvasCollectorTest() : collector(atlas), canvas(MakeCanvas()) {
    std::string error;
    // Only remembered, not asserted: the image tests run without the font, and the text test skips
    // itself.
    fontLoaded = atlas.Load(FontAtlas::kDefaultFontPath, error);
    // Fits the canvas by hand, so it has its size before a test places elements and before the
    // first step.
    canvas.FitScreen({float(Screen::width()), float(Screen::height())});
  }

  struct Box {
    // Starts inside out, so the first vertex sets both corners; an empty range stays inverted.
    glm::vec2 min{1e9f}, max{-1e9f};
  };
  Box Bounds(int firstVertex, int count) const {
    Box box;
    for (int i = firstVertex; i < firstVertex + count; ++i) {
      box.min = glm::min(box.min, list.vertices[std::size_t(i)].position);
      box.max = glm::max(box.max, list.vertices[std::size_t(i)].position);
    }
    return box;
  }
  void Collect() {
    // Stepping first lets the canvas react to a changed screen before its elements are turned into
    // vertices.
    runtime->Step();
    collector.Collect(*runtime, list);
  }

  FontAtlas atlas;
  CanvasCollector collector;
  Canvas& canvas;
  UiDrawList list;
  bool fontLoaded = false;
};

TEST_F(CanvasCollectorTest, HealthBarShowsItsFillInItsColour) {
  // 1080 x 1920 screen, reference 1080 x 1920: canvas units are pixels.
  Image& bar = MakeImage(canvas.transform(), "HP", At(100, -200));
  bar.rectTransform().SetSizeDelta({200, 20});
  bar.type = Image::Type::Filled;
  bar.fillMethod = Image::FillMethod::Horizontal;
  bar.fillAmount = 0.7f;
  bar.color = Color::green;
  Collect();
  ASSERT_EQ(list.draws.size(), 1u);
  EXPECT_EQ(list.draws[0].sprite, nullptr) << "plain images share the atlas";
  const Box box = Bounds(0, int(list.vertices.size()));
  // The bar is centred at x = 640 and is 200 wide, so it starts at 540. The fill shortens it from
  // the right: 0.7 * 200 = 140, ending at 680.
  EXPECT_NEAR(box.min.x, 540 + 100 - 100, 0.01f);
  EXPECT_NEAR(box.max.x, 540 + 100 - 100 + 140, 0.01f);
  EXPECT_NEAR(box.min.y, 960 - 200 - 10, 0.01f);
  EXPECT_NEAR(box.max.y, 960 - 200 + 10, 0.01f);
  EXPECT_EQ(list.vertices[0].color, glm::vec4(0, 1, 0, 1));
  // A plain image samples the atlas's solid spot, so its vertex colour is what shows.
  EXPECT_EQ(list.vertices[0].uv, atlas.solidUv());
}

TEST_F(CanvasCollectorTest, DrawsInHierarchyOrderAndSkipsWhatIsHidden) {
  Image& back = MakeImage(canvas.transform(), "Back", Sized(400, 400));
  Image& front = MakeImage(back.transform(), "Front", Sized(100, 100));
  MakeImage(canvas.transform(), "Hidden").gameObject().SetActive(false);
  MakeImage(canvas.transform(), "Off").SetEnabled(false);
  MakeImage(canvas.transform(), "Clear").color = Color(1, 1, 1, 0);
  back.color = Color::red;
  front.color = Color::blue;
  Collect();
  // Each quad is two triangles of three vertices, so the child's quad starts at vertex 6.
  ASSERT_EQ(list.vertices.size(), 12u) << "two quads: the hidden, disabled and clear images are left out";
  EXPECT_EQ(list.vertices[0].color, glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(list.vertices[6].color, glm::vec4(0, 0, 1, 1)) << "a child is drawn over its parent";
}

TEST_F(CanvasCollectorTest, SpritesGetTheirOwnRunsWithTextureCoordinates) {
  auto sprite = Sprite::Create("dot", 2, 2, std::vector<std::uint8_t>(16, 255));
  ASSERT_TRUE(sprite);
  MakeImage(canvas.transform(), "Plain", At(-300, 0));
  Image& icon = MakeImage(canvas.transform(), "Icon", At(0, 0));
  icon.sprite = Ref<Sprite>(sprite.get());
  MakeImage(canvas.transform(), "Plain2", At(300, 0));
  Collect();
  // The two plain images share a texture but cannot share a run: the sprite comes between them,
  // and merging would change the draw order.
  ASSERT_EQ(list.draws.size(), 3u);
  EXPECT_EQ(list.draws[1].sprite, sprite.get());
  // Takes the bounds of the texture coordinates over the sprite's run only; a simple image must
  // cover the whole texture, from 0 to 1.
  const Box uv = [&] {
    Box b;
    for (int i = 0; i < list.draws[1].vertexCount; ++i) {
      b.min = glm::min(b.min, list.vertices[std::size_t(list.draws[1].firstVertex + i)].uv);
      b.max = glm::max(b.max, list.vertices[std::size_t(list.draws[1].firstVertex + i)].uv);
    }
    return b;
  }();
  EXPECT_EQ(uv.min, glm::vec2(0, 0));
  EXPECT_EQ(uv.max, glm::vec2(1, 1));
}

TEST_F(CanvasCollectorTest, TextLiesInsideItsLabelAtTheCanvasScale) {
  if (!fontLoaded) GTEST_SKIP() << "the default font " << FontAtlas::kDefaultFontPath << " is not installed";
  RectTransform& rect = MakeElement(canvas.transform(), "Gold", Sized(600, 200));
  Text& label = rect.gameObject().AddComponent<Text>();
  label.text = "1234";
  label.fontSize = 50;
  label.alignment = TextAnchor::MiddleCenter;
  label.color = Color::yellow;
  Collect();
  ASSERT_EQ(list.vertices.size(), 24u) << "two triangles per digit";
  Box small = Bounds(0, 24);
  EXPECT_GT(small.min.x, 540 - 300);
  EXPECT_LT(small.max.x, 540 + 300);
  // The tolerance is there because the bounds follow the glyph quads, which need not be centred
  // exactly within the line.
  EXPECT_NEAR((small.min.x + small.max.x) / 2, 540, 6);
  EXPECT_NEAR((small.min.y + small.max.y) / 2, 960, 12);

  // A half-size screen halves the canvas scale, and the glyphs with it.
  Screen::SetResolution(540, 960);
  // Collects into the same list again. The earlier bounds survive because Box holds copied
  // numbers, not references to vertices.
  Collect();
  const Box half = Bounds(0, 24);
  // Heights are compared as a ratio, so the test does not depend on the font's metrics, and the
  // margin allows for small differences in glyph size.
  EXPECT_NEAR((half.max.y - half.min.y) / (small.max.y - small.min.y), 0.5f, 0.08f);
}

}  // namespace
