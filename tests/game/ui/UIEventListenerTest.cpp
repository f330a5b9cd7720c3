/*
 * Checks that UIEventListener passes the pointer events of a UI element on to the handlers added
 * to its event proxies, handing them the element's own object. The tests inject pointer states one
 * frame at a time and compare the log the handlers write, so the order of events is tested along
 * with their presence. The listener comes from GET, which the first test shows to be repeatable.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/ui/UIEventListener.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestRuntime.h"

namespace {

// A 200 x 100 element in the middle of a 1080 x 1920 canvas, with a listener
// that logs each event as "<event>:<object>".
class UIEventListenerTest : public RuntimeTest {
 protected:
  UIEventListenerTest() {
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& button = GameObject::Create("Button");
    RectTransform& rect = RectTransform::Of(button);
    rect.SetParent(&canvas.transform(), false);
    rect.SetSizeDelta({200, 100});
    button.AddComponent<Image>();
    listener = &UIEventListener::GET(button);
    Log(listener->OnClick, "Click");
    Log(listener->OnEnter, "Enter");
    Log(listener->OnExit, "Exit");
    Log(listener->OnDown, "Down");
    Log(listener->OnUp, "Up");
    runtime->Step();
  }
  void Log(UIEventListener::UIEventProxy& event, std::string name) {
    // The name is captured by value because the handler runs long after this call has returned.
    event += [this, name](GameObject& gb) { events.push_back(name + ":" + gb.name()); };
  }
  // Runs a frame for the injected state, so that a press and its release are seen in separate
  // frames.
  void Pointer(Vector2 at, bool down) {
    Input::InjectPointer(at, down);
    runtime->Step();
  }

  // The element covers x 440 to 640 and y 910 to 1010 around the canvas centre, so the first point
  // hits it and (100, 100) misses it.
  static constexpr Vector2 kOn{540, 960};
  static constexpr Vector2 kOff{100, 100};
  UIEventListener* listener = nullptr;
  std::vector<std::string> events;
};

TEST_F(UIEventListenerTest, GetAddsOneListenerAndReturnsItAfterwards) {
  GameObject& button = listener->gameObject();
  EXPECT_EQ(&UIEventListener::GET(button), listener);
  EXPECT_EQ(button.GetComponents<UIEventListener>().size(), 1u);
}

TEST_F(UIEventListenerTest, RelaysEachPointerEventWithItsOwnObject) {
  // Hovering first gives Enter a frame of its own; the release over the element then logs Up
  // before Click.
  Pointer(kOn, false);
  Pointer(kOn, true);
  Pointer(kOn, false);
  Pointer(kOff, false);
  EXPECT_EQ(events, (std::vector<std::string>{"Enter:Button", "Down:Button", "Up:Button", "Click:Button",
                                              "Exit:Button"}));
}

TEST_F(UIEventListenerTest, ReleaseAwayFromTheElementIsNoClick) {
  Pointer(kOn, true);
  Pointer(kOff, true);
  Pointer(kOff, false);
  EXPECT_EQ(std::count(events.begin(), events.end(), "Click:Button"), 0);
}

TEST_F(UIEventListenerTest, DesOnClickEventRemovesOnlyTheClickHandlers) {
  Log(listener->OnClick, "Second");
  listener->DesOnClickEvent();
  Pointer(kOn, true);
  Pointer(kOn, false);
  // Neither "Click" nor "Second" is logged, so both handlers of OnClick are gone while the other
  // proxies still report.
  EXPECT_EQ(events, (std::vector<std::string>{"Enter:Button", "Down:Button", "Up:Button"}));
}

}  // namespace
