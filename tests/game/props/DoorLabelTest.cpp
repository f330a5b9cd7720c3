/*
 * Checks what a door's caption says and where it appears on screen. The fixture builds a camera, a
 * door and, below the door, a canvas with a text whose label points back at the door. One test
 * passes a table of types and counts straight to the static Caption; the other steps the runtime
 * and reads what the label did to its text.
 */
#include <gtest/gtest.h>

#include "game/props/Door.h"
#include "game/props/DoorLabel.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tests/support/TestRuntime.h"

namespace {

using Type = Door::DoorType;

struct Shown {
  Type type;
  float count;
  const char* caption;
};

class DoorLabelTest : public RuntimeTest {
 protected:
  DoorLabelTest() {
    GameObject& eye = GameObject::Create("Main Camera");
    eye.SetTag("MainCamera");
    // Ten up, ten back and tilted 45 degrees down, the camera looks at the origin, which brings
    // the gate at (2, 0, 6) into view.
    eye.transform().SetPosition({0, 10, -10});
    eye.transform().SetLocalEulerAngles({45, 0, 0});
    camera = eye.AddComponent<Camera>();
    GameObject& gate = GameObject::Create("Gate");
    gate.transform().SetPosition({2, 0, 6});
    door = gate.AddComponent<Door>();
    GameObject& overlay = GameObject::Create("Label");
    overlay.transform().SetParent(&gate.transform());
    overlay.AddComponent<Canvas>();
    GameObject& caption = GameObject::Create("Text");
    caption.transform().SetParent(&overlay.transform());
    text = caption.AddComponent<Text>();
    label = caption.AddComponent<DoorLabel>();
    label->door = door;
  }
  Ref<Camera> camera;
  Ref<Door> door;
  Ref<Text> text;
  Ref<DoorLabel> label;
};

TEST_F(DoorLabelTest, TheCaptionSaysWhatTheDoorDoes) {
  // An Add loses its fraction and does not go below zero, so 5.9 reads "+5" and -3 reads "+0",
  // while a Multiple keeps its fraction.
  const Shown cases[] = {{Type::Add, 5, "+5"},      {Type::Add, 5.9f, "+5"},      {Type::Add, -3, "+0"},
                         {Type::Decrease, 3, "-3"}, {Type::Multiple, 2, "x2"},    {Type::Multiple, 0.5f, "x0.5"},
                         {Type::Multiple, 1.5f, "x1.5"}};
  for (const Shown& c : cases) {
    door->mDoorType = c.type;
    door->mCount = c.count;
    EXPECT_EQ(DoorLabel::Caption(*door), c.caption);
  }
}

TEST_F(DoorLabelTest, TheLabelFollowsTheDoorOnScreenAndHidesBehindTheCamera) {
  door->mDoorType = Type::Multiple;
  door->mCount = 2;
  runtime->Step();
  EXPECT_EQ(text->text, "x2");
  EXPECT_TRUE(text->enabled());
  const Vector3 expected = camera->WorldToScreenPoint(door->transform().position() + label->offset);
  const Vector3 at = text->transform().position();
  EXPECT_NEAR(at.x, expected.x, 0.01f);
  EXPECT_NEAR(at.y, expected.y, 0.01f);

  // The camera still faces forward but now stands at z 30, past the gate at z 6, so the door is
  // behind it.
  camera->transform().SetPosition({0, 10, 30});
  runtime->Step();
  EXPECT_FALSE(text->enabled());
}

}  // namespace
