#include "framework/ui/FlashUtility.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/TestRuntime.h"

namespace {

class FlashUtilityTest : public RuntimeTest {
 protected:
  // A crate, with a lid below it when asked; the flash finds both renderers.
  void Make(bool withLid) {
    GameObject& go = GameObject::Create("Crate");
    first = &go.AddComponent<MeshRenderer>();
    if (withLid) {
      GameObject& child = GameObject::Create("Lid");
      child.transform().SetParent(&go.transform(), false);
      second = &child.AddComponent<MeshRenderer>();
    }
    flash = &go.AddComponent<FlashUtility>();
    runtime->Step();
  }
  MeshRenderer* first = nullptr;
  MeshRenderer* second = nullptr;
  FlashUtility* flash = nullptr;
};

TEST_F(FlashUtilityTest, FiveFramesDownToGreyAndFiveBackUp) {
  Make(false);
  ASSERT_EQ(flash->Renderer.size(), 1u);
  flash->Flash(10);
  // Frame by frame, the red channel; the steps are per frame, not per second.
  const float expected[] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.6f, 0.7f, 0.8f, 0.9f, 1.0f, 0.9f};
  for (float red : expected) {
    runtime->Step();
    EXPECT_NEAR(first->color.r, red, 1e-5f);
  }
}

TEST_F(FlashUtilityTest, ATurnAtOneRendererAppliesToTheNextInTheSameFrame) {
  Make(true);
  ASSERT_EQ(flash->Renderer.size(), 2u);
  second->color = Color{0.55f, 0.55f, 0.55f, 1};
  flash->Flash(10);
  runtime->Step();  // the lid reaches grey and turns: the crate is already down to 0.9
  EXPECT_EQ(second->color, (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_TRUE(flash->isAdd);
  runtime->Step();  // the crate brightens to white and turns back, so the lid darkens again
  EXPECT_EQ(first->color, Color::white);
  EXPECT_EQ(second->color, (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_TRUE(flash->isAdd);
}

TEST_F(FlashUtilityTest, FlashZeroRunsOneFrameThenResetsToWhite) {
  Make(true);
  second->color = Color::red;
  flash->Flash(0);
  runtime->Step();
  EXPECT_FALSE(flash->enableFlash);
  EXPECT_TRUE(flash->isAdd);
  EXPECT_EQ(first->color, Color::white);
  EXPECT_EQ(second->color, Color::white);
  runtime->Step();
  EXPECT_EQ(first->color, Color::white) << "idle again";
}

}  // namespace
