/*
 * Drives the UI event system with injected pointer positions and compares the events that arrive
 * with an expected order. Each pointer step sets the position and button state and then runs one
 * frame, so a press and a release fall in separate frames. Small handler components on the test's
 * UI objects append their object's name and the event to one shared log, which the fixture empties
 * for each test. Buttons are judged by their click callbacks and selection state instead.
 */
#include "platform/ui/EventSystem.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiScene.h"
#include "tests/support/TestRuntime.h"

namespace {

using Log = std::vector<std::string>;
// Shared by the handlers of every object, so the order between different objects can be compared
// as well.
Log events;

// Logs every pointer event it receives as "<object>.<event>".
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  void OnPointerDown(PointerEventData&) override { Note("Down"); }
  void OnPointerUp(PointerEventData&) override { Note("Up"); }
  void OnPointerClick(PointerEventData&) override { Note("Click"); }
  void OnPointerEnter(PointerEventData&) override { Note("Enter"); }
  void OnPointerExit(PointerEventData&) override { Note("Exit"); }
  void OnBeginDrag(PointerEventData&) override { Note("BeginDrag"); }
  void OnDrag(PointerEventData&) override { Note("Drag"); }
  void OnEndDrag(PointerEventData&) override { Note("EndDrag"); }

 private:
  // The object's name comes first, which lets one expected list show both who got an event and
  // when.
  void Note(const char* event) { events.push_back(gameObject().name() + "." + event); }
};

// Handles presses and clicks only.
class Clicker : public Behaviour, public IPointerDownHandler, public IPointerClickHandler {
 public:
  // Has no handler for release, enter or exit, so tests can see where those events go when the
  // nearest object doesn't take them.
  void OnPointerDown(PointerEventData&) override { events.push_back(gameObject().name() + ".Down"); }
  void OnPointerClick(PointerEventData&) override { events.push_back(gameObject().name() + ".Click"); }
};

// Fails on each press, to test that one handler's exception doesn't stop the rest.
class Thrower : public Behaviour, public IPointerDownHandler {
 public:
  void OnPointerDown(PointerEventData&) override { throw std::runtime_error("boom"); }
};

// Screen points of the default 1080 x 1920 screen, where the canvas has scale 1.
Vector2 Screen(Vector2 canvasPoint) { return canvasPoint + Vector2{540, 960}; }

class EventSystemTest : public RuntimeTest {
 protected:
  EventSystemTest() { events.clear(); }

  // Presses (or moves a held pointer) and releases, a frame each.
  void Press(Vector2 screen) { Step(screen, true); }
  void Release(Vector2 screen) { Step(screen, false); }
  void Step(Vector2 screen, bool down) {
    // Must be set before the step, since the event system reads the pointer during the frame.
    Input::InjectPointer(screen, down);
    runtime->Step();
  }
  void Tap(Vector2 screen) {
    // Two frames; with both changes in one frame the press would be overwritten by the release.
    Press(screen);
    Release(screen);
  }
  // The events of one kind, in order.
  static Log Only(const std::string& kind) {
    Log kept;
    // The dot belongs to the match: "Drag" finds "Pad.Drag" but not "Pad.BeginDrag" or
    // "Pad.EndDrag".
    for (const std::string& e : events)
      if (e.ends_with("." + kind)) kept.push_back(e);
    return kept;
  }

  // Built by the member initializer, after the base fixture and before the test body, so each test
  // starts with a canvas in place.
  Canvas& canvas = MakeCanvas();
};

// One pointer path over two buttons side by side, with the clicks each should get.
struct ClickCase {
  const char* name;
  std::vector<Vector2> path;  // press at the first point, move through the rest, release at the last
  int leftClicks;
  int rightClicks;
};

class ClickRule : public EventSystemTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickRule, ClicksOnlyWhenReleasedOverThePressedElement) {
  Button& left = MakeImage(canvas.transform(), "Left", At(-200, 0)).gameObject().AddComponent<Button>();
  Button& right = MakeImage(canvas.transform(), "Right", At(200, 0)).gameObject().AddComponent<Button>();
  int leftClicks = 0, rightClicks = 0;
  left.onClick += [&] { ++leftClicks; };
  right.onClick += [&] { ++rightClicks; };
  const auto& path = GetParam().path;
  // Stops one short of the end, as the last point is the release. Three points make a press, a
  // held move and a release; a path needs at least one point.
  for (std::size_t i = 0; i + 1 < path.size(); ++i) Press(Screen(path[i]));
  Release(Screen(path.back()));
  EXPECT_EQ(leftClicks, GetParam().leftClicks);
  EXPECT_EQ(rightClicks, GetParam().rightClicks);
}

// The element under the release decides: a pointer that strays to the other button and returns
// still clicks, while a press on empty space followed by a release on a button does not. The point
// (0, 0) lies between the two buttons.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClickRule,
    ::testing::Values(ClickCase{"Tap", {{-200, 0}, {-200, 0}}, 1, 0},
                      ClickCase{"SlideWithin", {{-240, -40}, {-160, 40}}, 1, 0},
                      ClickCase{"ReleasedOnAnother", {{-200, 0}, {200, 0}}, 0, 0},
                      ClickCase{"ReleasedOnNothing", {{-200, 0}, {0, 0}}, 0, 0},
                      ClickCase{"LeftAndCameBack", {{-200, 0}, {200, 0}, {-200, 0}}, 1, 0},
                      ClickCase{"PressedOnNothing", {{0, 0}, {200, 0}}, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EventSystemTest, ButtonsWorkWhileGameTimeIsStopped) {
  Button& button = MakeImage(canvas.transform(), "Play").gameObject().AddComponent<Button>();
  int clicks = 0;
  button.onClick += [&] { ++clicks; };
  Time::timeScale = 0;
  Tap(Screen({0, 0}));
  // Put back before the check because the scale is static and would carry over to later tests.
  Time::timeScale = 1;
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, EventsReachTheNearestHandlerUpTheHierarchy) {
  Image& panel = MakeImage(canvas.transform(), "Panel", Sized(600, 600));
  panel.gameObject().AddComponent<Recorder>();
  RectTransform& row = MakeElement(panel.rectTransform(), "Row", Sized(400, 100));
  Text& label = row.gameObject().AddComponent<Text>();
  Image& icon = MakeImage(canvas.transform(), "Icon", At(250, 250));
  // Moved under the panel after it was placed; the tap at (250, 250) below relies on its position
  // staying the same.
  icon.rectTransform().SetParent(&panel.rectTransform(), true);
  icon.gameObject().AddComponent<Clicker>();

  Tap(Screen({0, 0}));  // on the label: no handler of its own
  EXPECT_EQ(events, (Log{"Panel.Enter", "Panel.Down", "Panel.Up", "Panel.Click"}));
  events.clear();
  label.raycastTarget = false;
  Tap(Screen({0, 0}));  // the panel itself is hit now
  // No second Enter: the pointer stayed over the panel between the taps, although the object hit
  // under it changed.
  EXPECT_EQ(events, (Log{"Panel.Down", "Panel.Up", "Panel.Click"}));
  events.clear();
  Tap(Screen({250, 250}));  // the icon's own handler is nearer than the panel's
  // The icon took the press, so the release is meant for it. It has no handler for that, and the
  // event does not go on to the panel.
  EXPECT_EQ(events, (Log{"Icon.Down", "Icon.Click"}));
}

TEST_F(EventSystemTest, NonInteractableButtonIgnoresPresses) {
  Button& button = MakeImage(canvas.transform(), "Button").gameObject().AddComponent<Button>();
  int clicks = 0;
  button.onClick += [&] { ++clicks; };
  button.interactable = false;
  Press(Screen({0, 0}));
  // The disabled state wins over the press, so no pressed look appears.
  EXPECT_EQ(button.currentSelectionState(), Selectable::SelectionState::Disabled);
  Release(Screen({0, 0}));
  EXPECT_EQ(clicks, 0);
  button.interactable = true;
  Press(Screen({0, 0}));
  EXPECT_EQ(button.currentSelectionState(), Selectable::SelectionState::Pressed);
  Release(Screen({0, 0}));
  EXPECT_EQ(clicks, 1);
  // Highlighted and not normal, because the pointer is still over the button after the release.
  EXPECT_EQ(button.currentSelectionState(), Selectable::SelectionState::Highlighted);
}

TEST_F(EventSystemTest, HitTestsGoTopMostFirst) {
  Image& back = MakeImage(canvas.transform(), "Back", Sized(500, 500));
  Image& child = MakeImage(back.rectTransform(), "Child");
  Image& front = MakeImage(canvas.transform(), "Front", Sized(300, 300));
  // This image and the next two sit on top at the tested point but must not be hit: one ignores
  // raycasts, one is inactive and one is disabled.
  MakeImage(canvas.transform(), "Ghost").raycastTarget = false;
  MakeImage(canvas.transform(), "Hidden").gameObject().SetActive(false);
  MakeImage(canvas.transform(), "Off").SetEnabled(false);
  Canvas& overlay = MakeCanvas("Overlay");
  overlay.sortingOrder = 1;
  Image& popup = MakeImage(overlay.transform(), "Popup", Sized(50, 50));
  Canvas& underlay = MakeCanvas("Underlay");
  underlay.sortingOrder = -1;
  Image& backdrop = MakeImage(underlay.transform(), "Backdrop", Sized(2000, 2000));

  std::vector<std::string> names;
  for (const RaycastResult& hit : EventSystem::current()->RaycastAll(Screen({0, 0})))
    names.push_back(hit.gameObject->name());
  // Canvases come first by sorting order: 1, 0, -1. Within a canvas a later sibling lies above an
  // earlier one and a child above its parent, hence Front, Child, Back.
  EXPECT_EQ(names, (std::vector<std::string>{"Popup", "Front", "Child", "Back", "Backdrop"}));
  (void)child, (void)front, (void)popup, (void)backdrop;

  names.clear();
  // Back reaches 250 from the centre, but Front just 150 and Popup 25, so they drop out here.
  for (const RaycastResult& hit : EventSystem::current()->RaycastAll(Screen({200, 0})))
    names.push_back(hit.gameObject->name());
  EXPECT_EQ(names, (std::vector<std::string>{"Back", "Backdrop"}));

  // Both objects can take clicks, but the tap must reach the topmost one and not pass through to
  // Back.
  popup.gameObject().AddComponent<Recorder>();
  back.gameObject().AddComponent<Recorder>();
  Tap(Screen({0, 0}));
  EXPECT_EQ(Only("Click"), (Log{"Popup.Click"}));
}

TEST_F(EventSystemTest, DragStartsPastTheThresholdAndKeepsTheClick) {
  Image& pad = MakeImage(canvas.transform(), "Pad", Sized(400, 400));
  pad.gameObject().AddComponent<Recorder>();
  Press(Screen({0, 0}));
  // The distance from the press is about 7.1 pixels.
  Press(Screen({5, 5}));    // within 10 pixels: no drag yet
  Press(Screen({20, 0}));   // past it
  Press(Screen({20, 0}));   // still: no drag event
  Press(Screen({40, 10}));
  Release(Screen({40, 10}));
  // Passing the threshold gives BeginDrag and the first Drag in one frame; the move to (40, 10)
  // gives the second. The click survives because the same object takes both press and drag, and it
  // comes before EndDrag.
  EXPECT_EQ(events, (Log{"Pad.Enter", "Pad.Down", "Pad.BeginDrag", "Pad.Drag", "Pad.Drag", "Pad.Up", "Pad.Click",
                         "Pad.EndDrag"}));
}

TEST_F(EventSystemTest, DraggingAnotherObjectCancelsThePress) {
  Image& list = MakeImage(canvas.transform(), "List", Sized(600, 600));
  list.gameObject().AddComponent<Recorder>();
  // The button takes the press, but the drag finds its handler on the parent list, so press and
  // drag belong to different objects.
  Button& item = MakeImage(list.rectTransform(), "Item").gameObject().AddComponent<Button>();
  int clicks = 0;
  item.onClick += [&] { ++clicks; };
  Press(Screen({0, 0}));
  EXPECT_EQ(item.currentSelectionState(), Selectable::SelectionState::Pressed);
  // 30 pixels is past the threshold, so the list's drag begins and the button loses its press.
  Press(Screen({0, 30}));
  EXPECT_NE(item.currentSelectionState(), Selectable::SelectionState::Pressed);
  // Released over the button again, where a press still held would have clicked.
  Release(Screen({0, 0}));
  EXPECT_EQ(clicks, 0);
  // The release also moves the pointer back by 30 pixels, but that frame adds no Drag.
  EXPECT_EQ(Only("Drag").size(), 1u);
  EXPECT_EQ(Only("EndDrag"), (Log{"List.EndDrag"}));
}

TEST_F(EventSystemTest, EnterAndExitFollowThePointer) {
  Image& bar = MakeImage(canvas.transform(), "Bar", Sized(800, 200));
  bar.gameObject().AddComponent<Recorder>();
  MakeImage(bar.rectTransform(), "A", At(-200, 0)).gameObject().AddComponent<Recorder>();
  MakeImage(bar.rectTransform(), "B", At(200, 0)).gameObject().AddComponent<Recorder>();
  // A step with the button up is a plain hover, so these four moves involve no press.
  Release(Screen({-200, 0}));
  Release(Screen({200, 0}));
  Release(Screen({0, 0}));
  Release(Screen({0, 500}));
  // Entering goes from the child to the parent. Moving between the two children leaves the bar
  // entered; its Exit comes when the pointer leaves the bar as well.
  EXPECT_EQ(events, (Log{"A.Enter", "Bar.Enter", "A.Exit", "B.Enter", "B.Exit", "Bar.Exit"}));
}

TEST_F(EventSystemTest, AThrowingHandlerIsReportedAndTheOthersStillRun) {
  Image& target = MakeImage(canvas.transform(), "Target");
  // Added before the recorder on the same object, so the exception comes first and must be caught
  // for the recorder to get its Down.
  target.gameObject().AddComponent<Thrower>();
  target.gameObject().AddComponent<Recorder>();
  Tap(Screen({0, 0}));
  EXPECT_EQ(Errors("boom"), 1);
  EXPECT_EQ(Only("Down"), (Log{"Target.Down"}));
  EXPECT_EQ(Only("Click"), (Log{"Target.Click"}));
}

TEST_F(EventSystemTest, KnowsWhetherThePointerIsOverTheInterface) {
  MakeImage(canvas.transform(), "Panel");
  EventSystem& system = *EventSystem::current();
  EXPECT_FALSE(system.IsPointerOverGameObject());  // no pointer yet
  // Hovering is enough; no press is needed.
  Release(Screen({0, 0}));
  EXPECT_TRUE(system.IsPointerOverGameObject());
  Release(Screen({300, 0}));
  EXPECT_FALSE(system.IsPointerOverGameObject());
}

TEST_F(EventSystemTest, ExecuteHierarchyPassesAnEventToTheParents) {
  Image& outer = MakeImage(canvas.transform(), "Outer");
  outer.gameObject().AddComponent<Recorder>();
  RectTransform& middle = MakeElement(outer.rectTransform(), "Middle");
  RectTransform& inner = MakeElement(middle, "Inner");
  inner.gameObject().AddComponent<Clicker>();
  PointerEventData data;
  GameObject* reached =
      ExecuteEvents::ExecuteHierarchy(&middle.gameObject(), data, &IPointerDownHandler::OnPointerDown);
  EXPECT_EQ(reached, &outer.gameObject());
  EXPECT_EQ(events, (Log{"Outer.Down"}));
  outer.gameObject().GetComponent<Recorder>()->SetEnabled(false);
  // A disabled handler doesn't count, so the search runs past it and ends with null.
  EXPECT_EQ(ExecuteEvents::GetEventHandler<IPointerDownHandler>(&middle.gameObject()), nullptr);
}

}  // namespace
