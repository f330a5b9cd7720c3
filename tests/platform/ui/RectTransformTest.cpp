/*
 * Checks how anchors, pivot, size and offset turn into rectangles and screen positions. Elements
 * are built with the scene helpers under a canvas, sometimes the screen is resized and a frame
 * stepped, and then rectangles, world corners or local points are compared with values worked out
 * by hand. Tables of cases drive the anchor, canvas scale and screen-to-local checks. The
 * remaining tests cover resizing, changes of shape, swapping in for a plain transform, cloning and
 * loading from a scene file.
 */
#include "platform/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "platform/camera/Screen.h"
#include "platform/core/Instantiate.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/RectTransformUtility.h"
#include "tests/platform/ui/UiScene.h"
#include "tests/support/TestRuntime.h"

namespace {

// Compares each axis within a thousandth of a unit, which leaves room for float rounding in
// chained anchor and scale sums.
void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// Corner 0 is the bottom left one; z is dropped because the expected values are flat screen
// positions.
Vector2 BottomLeft(RectTransform& rect) {
  const Vector3 corner = rect.GetWorldCorners()[0];
  return {corner.x, corner.y};
}

// The canvas is made by a member initialiser, so it runs after the RuntimeTest constructor and
// before the test body. Each test gets a new one.
class RectTransformTest : public RuntimeTest {
 protected:
  // The default screen, 1080 x 1920, shows the reference layout at scale 1.
  Canvas& canvas = MakeCanvas();
};

struct AnchorCase {
  const char* name;
  Placement placement;
  // Measured from the pivot, as x, y, width, height: a 100 x 100 element with a central pivot
  // starts at (-50, -50).
  Rect rect;
  Vector2 worldBottomLeft;  // screen pixels
};

class AnchorMaths : public RectTransformTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorMaths, GivesRectAndWorldCorners) {
  const AnchorCase& c = GetParam();
  RectTransform& rect = MakeElement(canvas.transform(), "Element", c.placement);
  EXPECT_EQ(rect.rect(), c.rect);
  ExpectNear(BottomLeft(rect), c.worldBottomLeft);
  // Placing sets the anchors, pivot and size before the offset, so reading the offset back shows
  // that they combine without shifting it.
  ExpectNear(rect.anchoredPosition(), c.placement.anchoredPosition);
}

// TopRightCorner, traced: the anchor is at (1080, 1920), the offset of (-10, -10) puts the pivot
// at (1070, 1910), and taking off the 200 x 100 size gives (870, 1810). With stretched anchors
// sizeDelta is added to the anchored span, so -20 leaves 1060 of 1080, and the central pivot
// splits that into a margin of 10 on each side.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnchorMaths,
    ::testing::Values(
        AnchorCase{"Centred", {}, {-50, -50, 100, 100}, {490, 910}},
        AnchorCase{"Stretched", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {}}, {-540, -960, 1080, 1920}, {0, 0}},
        AnchorCase{"StretchedWithMargins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {}},
                   {-530, -940, 1060, 1880}, {10, 20}},
        AnchorCase{"TopRightCorner", {{1, 1}, {1, 1}, {1, 1}, {200, 100}, {-10, -10}},
                   {-200, -100, 200, 100}, {870, 1810}},
        AnchorCase{"BottomLeftCorner", {{0, 0}, {0, 0}, {0, 0}, {50, 60}, {30, 40}}, {0, 0, 50, 60}, {30, 40}},
        AnchorCase{"TopBand", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 150}, {}}, {-540, -150, 1080, 150}, {0, 1770}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RectTransformTest, AnchoredElementsFollowAResizedScreen) {
  RectTransform& corner = MakeElement(canvas.transform(), "Corner", {{1, 1}, {1, 1}, {1, 1}, {200, 100}, {-10, -10}});
  RectTransform& band = MakeElement(canvas.transform(), "Band", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {}});
  // Nested on purpose: its place depends on the band, whose width depends in turn on the canvas,
  // so a resize has to pass through two levels.
  RectTransform& label = MakeElement(band, "Label", {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {40, 20}, {-5, 0}});

  // Taller than the reference: Expand keeps the width, so the canvas grows to 1080 x 2400.
  Screen::SetResolution(1080, 2400);
  // The step gives the canvas a frame to take up the new resolution before anything is read.
  runtime->Step();
  ExpectNear(canvas.rectTransform().rect().size(), {1080, 2400});
  // Only y moves: 2400 - 10 - 100 = 2290, while x stays 1080 - 10 - 200 = 870.
  ExpectNear(BottomLeft(corner), {870, 2290});
  ExpectNear(corner.anchoredPosition(), {-10, -10});

  // Twice as wide and tall: everything doubles on screen.
  Screen::SetResolution(2160, 4800);
  runtime->Step();
  EXPECT_FLOAT_EQ(canvas.currentScale(), 2.0f);
  ExpectNear(BottomLeft(corner), {1740, 4580});
  ExpectNear(BottomLeft(band), {0, 0});
  // All at scale 2: the right edge is 5 units in, which is 10 pixels, and the width of 40 is 80
  // pixels. The band's middle is 100 pixels up and half the label's height is 20.
  ExpectNear(BottomLeft(label), {2160 - 10 - 80, 100 - 20});
}

struct ScaleCase {
  Canvas::ScreenMatchMode mode;
  float match;
  Vector2 screen;
  float scale;
};

class CanvasScale : public RectTransformTest, public ::testing::WithParamInterface<ScaleCase> {};

// ScaleFor takes the screen size as an argument, so these cases need neither a resize nor a step.
TEST_P(CanvasScale, FitsTheReferenceResolution) {
  const ScaleCase& c = GetParam();
  canvas.screenMatchMode = c.mode;
  canvas.matchWidthOrHeight = c.match;
  EXPECT_NEAR(canvas.ScaleFor(c.screen), c.scale, 1e-4f);
}

// Against 1080 x 1920, a 1920 x 1080 screen has ratios of 1.778 across and 0.5625 down; Expand
// takes the smaller and Shrink the larger. Matching picks width at 0 and height at 1. The last
// case has ratios 0.5 and 2, and halfway gives 1, their geometric mean, where a plain average
// would give 1.25.
INSTANTIATE_TEST_SUITE_P(
    Cases, CanvasScale,
    ::testing::Values(ScaleCase{Canvas::ScreenMatchMode::Expand, 0, {1080, 1920}, 1},
                      ScaleCase{Canvas::ScreenMatchMode::Expand, 0, {1920, 1080}, 0.5625f},  // landscape window
                      ScaleCase{Canvas::ScreenMatchMode::Shrink, 0, {1920, 1080}, 1920.0f / 1080},
                      ScaleCase{Canvas::ScreenMatchMode::MatchWidthOrHeight, 0, {540, 1920}, 0.5f},
                      ScaleCase{Canvas::ScreenMatchMode::MatchWidthOrHeight, 1, {540, 1920}, 1},
                      ScaleCase{Canvas::ScreenMatchMode::MatchWidthOrHeight, 0.5f, {540, 3840}, 1}));

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionAreOnePlacement) {
  RectTransform& corner = MakeElement(canvas.transform(), "Corner", {{1, 1}, {1, 1}, {0.5f, 0.5f}, {10, 10}, {}});
  corner.SetLocalPosition({1000, 1000, 0});
  // The local position counts from the parent's pivot at its centre, and the anchored one from the
  // top right anchor, which is (540, 960) away. Going back, 540 - 20 = 520 and 960 - 30 = 930.
  ExpectNear(corner.anchoredPosition(), {1000 - 540, 1000 - 960});
  corner.SetAnchoredPosition({-20, -30});
  EXPECT_EQ(corner.localPosition(), Vector3(520, 930, 0));
}

TEST_F(RectTransformTest, ChangingShapeKeepsAnchoredPositions) {
  RectTransform& panel = MakeElement(canvas.transform(), "Panel", {{0, 0}, {0, 0}, {0, 0}, {400, 200}, {100, 100}});
  RectTransform& child = MakeElement(panel, "Child", {{1, 1}, {1, 1}, {1, 1}, {50, 50}, {-10, -10}});
  // Neither setter may move the anchored position. With the pivot at the top right, the panel
  // spans -500 to 100 across and -200 to 100 up, so the child's right edge is at 90 and its left
  // edge at 40.
  panel.SetSizeDelta({600, 300});
  panel.SetPivot({1, 1});
  ExpectNear(panel.anchoredPosition(), {100, 100});
  ExpectNear(child.anchoredPosition(), {-10, -10});
  // The panel now hangs down-left from (100, 100); its top-right child sits in its corner.
  ExpectNear(BottomLeft(child), {100 - 10 - 50, 100 - 10 - 50});
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsSetsTheFinalSize) {
  RectTransform& band = MakeElement(canvas.transform(), "Band", {{0.25f, 0}, {0.75f, 1}, {0.5f, 0.5f}, {0, 0}, {}});
  band.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
  band.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 50);
  ExpectNear(band.rect().size(), {100, 50});
  // The anchors span half the width, 540, and the full height, 1920. sizeDelta is the difference
  // from that span, so it turns negative: -440 and -1870.
  ExpectNear(band.sizeDelta(), {100 - 540, 50 - 1920});
}

// The links are checked in both directions, since the parent and the child must both end up joined
// to the new component and not to the transform it replaced.
TEST_F(RectTransformTest, AddingReplacesThePlainTransformKeepingPoseAndFamily) {
  GameObject& parent = GameObject::Create("Parent");
  GameObject& go = GameObject::Create("Element");
  GameObject& child = GameObject::Create("Child");
  go.transform().SetParent(&parent.transform(), false);
  child.transform().SetParent(&go.transform(), false);
  go.transform().SetLocalPosition({3, 4, 5});
  RectTransform& rect = go.AddComponent<RectTransform>();
  EXPECT_EQ(&go.transform(), &rect);
  EXPECT_EQ(rect.localPosition(), Vector3(3, 4, 5));
  EXPECT_EQ(rect.parent(), &parent.transform());
  EXPECT_EQ(child.transform().parent(), &rect);
  EXPECT_EQ(&RectTransform::Of(go), &rect);
}

TEST_F(RectTransformTest, ClonesAndSceneFilesKeepThePlacement) {
  RectTransform& source = MakeElement(canvas.transform(), "Bar", {{1, 0}, {1, 0}, {1, 0}, {120, 30}, {-15, 25}});
  RectTransform& copy = Instantiate(source, &canvas.transform());
  EXPECT_EQ(copy.anchorMin(), Vector2(1, 0));
  EXPECT_EQ(copy.pivot(), Vector2(1, 0));
  ExpectNear(copy.sizeDelta(), {120, 30});
  ExpectNear(copy.anchoredPosition(), {-15, 25});

  WriteAsset("scenes/Hud.scene.json", R"({"objects": [{"name": "Hud", "components": [{"class": "Canvas"}],
    "children": [{"name": "Gold", "components": [{"class": "RectTransform", "anchoredPosition": [-15, 25],
      "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [120, 30]}]}]}]})");
  SceneManager::LoadScene("Hud");
  // The message is evaluated only when the assertion fails, so front() is reached only if errors
  // were logged.
  ASSERT_EQ(Errors(), 0) << console.Texts(LogChannel::Error).front();
  auto* gold = dynamic_cast<RectTransform*>(&GameObject::Find("Hud/Gold")->transform());
  ASSERT_NE(gold, nullptr);
  ExpectNear(gold->anchoredPosition(), {-15, 25});
  ExpectNear(BottomLeft(*gold), {1080 - 15 - 120, 25});
}

struct LocalPointCase {
  const char* name;
  Vector2 screen;
  Vector3 elementEuler;
  Vector2 local;
};

class LocalPoint : public RectTransformTest, public ::testing::WithParamInterface<LocalPointCase> {};

// The starting value of -999 matches no case, so a pass means the call wrote its result.
TEST_P(LocalPoint, ScreenPointToLocalPointInRectangle) {
  const LocalPointCase& c = GetParam();
  Screen::SetResolution(2160, 3840);  // scale 2
  runtime->Step();
  RectTransform& element = MakeElement(canvas.transform(), "Element", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                                                       {100, 100}, {50, 0}});
  element.SetLocalEulerAngles(c.elementEuler);
  Vector2 local{-999, -999};
  ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(element, c.screen, nullptr, local));
  ExpectNear(local, c.local);
}

// At scale 2 the pivot is at pixel (1080 + 50 * 2, 1920) = (1180, 1920). Turned by 90 degrees, the
// element's x axis points up, so 100 pixels up is 50 along x. Tilted by 60 degrees, x is
// foreshortened to half, so 100 pixels, or 50 units, reads as 100. That lies beyond the half width
// of 50: the point is found on the rectangle's plane, not just within its bounds.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalPoint,
    ::testing::Values(LocalPointCase{"AtThePivot", {1180, 1920}, {}, {0, 0}},
                      LocalPointCase{"ScaledByTheCanvas", {1280, 1820}, {}, {50, -50}},
                      LocalPointCase{"Turned", {1180, 2020}, {0, 0, 90}, {50, 0}},
                      LocalPointCase{"Tilted", {1280, 1920}, {0, 60, 0}, {100, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Turned by 90 degrees about y, the plane lies along the line of sight and has no single point
// under the pixel. The output must then keep its old value, and the hit test must fail even at the
// element's own centre.
TEST_F(RectTransformTest, EdgeOnRectangleHasNoLocalPoint) {
  RectTransform& element = MakeElement(canvas.transform(), "Element");
  element.SetLocalEulerAngles({0, 90, 0});
  Vector2 local{7, 7};
  EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(element, {540, 960}, nullptr, local));
  EXPECT_EQ(local, Vector2(7, 7));
  EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(element, {540, 960}));
}

}  // namespace
