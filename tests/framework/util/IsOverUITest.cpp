/*
 * Checks the pointer-over-UI query: false with no event system, true over an element, false over
 * one on the HUD layer or beside it.
 */
#include <gtest/gtest.h>

#include "framework/util/Utility.h"
#include "platform/core/LayerMask.h"
#include "platform/input/Input.h"
#include "tests/platform/ui/UiScene.h"
#include "tests/support/TestRuntime.h"

namespace {

using IsOverUITest = RuntimeTest;

TEST_F(IsOverUITest, FalseWithoutAnEventSystem) {
  runtime->Step();
  EXPECT_FALSE(Utility::IsOverUI());
}

TEST_F(IsOverUITest, TrueOverAnElementUnlessItIsOnTheHudLayer) {
  LayerMask::SetLayerName(11, "HUD");
  Canvas& canvas = MakeCanvas();
  Image& button = MakeImage(canvas.transform(), "Button", Sized(400, 400));
  const Vector2 centre{540, 960};  // the middle of the default 1080 x 1920 screen
  Input::InjectPointer(centre, false);
  runtime->Step();
  EXPECT_TRUE(Utility::IsOverUI());
  button.gameObject().SetLayer(11);
  // No step runs after the layer change, so the layer has to be read at the call.
  EXPECT_FALSE(Utility::IsOverUI()) << "elements on the HUD layer do not count";
  // Leaving the HUD layer first makes the next false result depend on the pointer position alone.
  button.gameObject().SetLayer(5);
  Input::InjectPointer({10, 10}, false);
  runtime->Step();
  EXPECT_FALSE(Utility::IsOverUI());
  // Layer names are set through a static call, so the name is cleared for later tests.
  LayerMask::SetLayerName(11, "");
}

}  // namespace
