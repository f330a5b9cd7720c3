// The UI event trigger: clicks, presses and long presses from real pointer
// input through the event system, and its filters driven by direct events.
#include "framework/ui/UIEventTrigger.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "tests/support/TestRuntime.h"

namespace {

// A parent that logs the pointer events passed on to it.
class ParentLog : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
 public:
  // Not owned, and to be set before the first event arrives. Pointing it at the test's own event
  // list puts parent and trigger entries into one sequence, so their order can be checked.
  std::vector<std::string>* log = nullptr;
  void OnPointerDown(PointerEventData&) override { log->push_back("Parent:Down"); }
  void OnPointerUp(PointerEventData&) override { log->push_back("Parent:Up"); }
  void OnPointerClick(PointerEventData&) override { log->push_back("Parent:Click"); }
};

// A 300 x 300 element in the middle of a 1080 x 1920 canvas, under a panel.
class UIEventTriggerTest : public RuntimeTest {
 protected:
  UIEventTriggerTest() {
    // This record is static and outlives each test; a frame number left by an earlier one could
    // equal a frame of this runtime and hold back a click.
    UIEventTrigger::_g_lastClickFrame = 0;
    GameObject& canvas = GameObject::Create("Canvas");
    canvas.AddComponent<Canvas>();
    panel = &GameObject::Create("Panel");
    RectTransform::Of(*panel).SetParent(&canvas.transform(), false);
    trigger = Watch(AddElement("Button"));
    runtime->Step();
  }

  // Elements made here all lie on the same spot, so a test with several of them calls the handlers
  // directly instead of pointing at one.
  GameObject& AddElement(const std::string& name) {
    GameObject& element = GameObject::Create(name);
    RectTransform& rect = RectTransform::Of(element);
    rect.SetParent(&panel->transform(), false);
    rect.SetSizeDelta({300, 300});
    element.AddComponent<Image>();
    return element;
  }
  // Registering adds to the handlers already there, so calling this twice on one element would log
  // its events twice. Use UIEventTrigger::Get alone to fetch a trigger that is already watched.
  UIEventTrigger* Watch(GameObject& element, bool again = false) {
    UIEventTrigger* watched = UIEventTrigger::Get(&element, again);
    watched->regOnClick([this](GameObject& go) { events.push_back("Click:" + go.name()); });
    watched->regOnPress([this](bool down, PointerEventData&) { events.push_back(down ? "Press" : "Release"); });
    watched->regOnLongPress([this] { events.push_back("Long"); });
    return watched;
  }
  // Each call takes one frame, so a press followed by a release spans two.
  void Pointer(Vector2 at, bool down) {
    Input::InjectPointer(at, down);
    runtime->Step();
  }
  // Both positions are equal, which makes this a pointer that has not moved since its press.
  static PointerEventData Event(int pointer, Vector2 at = kOn) {
    PointerEventData data;
    data.pointerId = pointer;
    data.position = data.pressPosition = at;
    return data;
  }
  [[nodiscard]] int Count(const std::string& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }

  // Half of 1080 and half of 1920, the centre of the element, which reaches 150 pixels to each
  // side.
  static constexpr Vector2 kOn{540, 960};
  Ref<GameObject> panel;
  UIEventTrigger* trigger = nullptr;
  std::vector<std::string> events;
};

TEST_F(UIEventTriggerTest, ATapPressesReleasesAndClicks) {
  Pointer(kOn, true);
  Pointer(kOn, false);
  // The release is reported before the click that it completes.
  EXPECT_EQ(events, (std::vector<std::string>{"Press", "Release", "Click:Button"}));
}

TEST_F(UIEventTriggerTest, AHeldPressFiresTheLongPressOnceAndSuppressesItsClick) {
  Time::timeScale = 0;  // the long press runs on unscaled time
  Pointer(kOn, true);
  // The limit lies between the two checks: nothing after 0.4 s, fired by 0.6 s. The further second
  // shows that it does not repeat while the pointer stays down.
  runtime->RunFor(0.4f);
  EXPECT_EQ(Count("Long"), 0);
  runtime->RunFor(0.2f);
  runtime->RunFor(1.0f);
  EXPECT_EQ(Count("Long"), 1);
  Pointer(kOn, false);
  EXPECT_EQ(events, (std::vector<std::string>{"Press", "Long", "Release"}));

  // The next press starts afresh.
  Pointer(kOn, true);
  Pointer(kOn, false);
  EXPECT_EQ(Count("Click:Button"), 1);
}

TEST_F(UIEventTriggerTest, MovingAwayCancelsTheLongPressButNotTheClick) {
  Pointer(kOn, true);
  Pointer(kOn + Vector2{0, 100}, true);  // more than 1920 / 20 = 96 pixels up
  EXPECT_TRUE(trigger->_m_bIsMove);
  runtime->RunFor(1.0f);
  // At 100 pixels up the pointer is still within the element's 150, so the release counts as a
  // click even though the long press was called off.
  Pointer(kOn + Vector2{0, 100}, false);
  EXPECT_EQ(events, (std::vector<std::string>{"Press", "Release", "Click:Button"}));
}

TEST_F(UIEventTriggerTest, ASmallMoveKeepsTheLongPress) {
  Pointer(kOn, true);
  // The axes are judged separately: the straight distance is about 103 pixels, more than either
  // limit, yet 50 is below 54 and 90 is below 96.
  Pointer(kOn + Vector2{50, 90}, true);  // within 54 and 96 pixels
  EXPECT_FALSE(trigger->_m_bIsMove);
  runtime->RunFor(0.6f);
  EXPECT_EQ(Count("Long"), 1);
}

TEST_F(UIEventTriggerTest, OnlyOneClickPerFrameAcrossTriggers) {
  UIEventTrigger* other = Watch(AddElement("Other"));
  UIEventTrigger* unfiltered = Watch(AddElement("Unfiltered"));
  unfiltered->_m_bOneClickPerFrame = false;
  runtime->Step();
  // No frame passes inside this loop, so all three clicks carry the same frame number and the
  // order of the list decides which filtered trigger wins.
  for (UIEventTrigger* t : {trigger, other, unfiltered}) {
    PointerEventData down = Event(-1);
    t->OnPointerDown(down);
    t->OnPointerClick(down);
  }
  EXPECT_EQ(Count("Click:Button"), 1);
  EXPECT_EQ(Count("Click:Other"), 0) << "the first trigger clicked in a frame wins";
  EXPECT_EQ(Count("Click:Unfiltered"), 1) << "a trigger that does not filter is not held back";
  runtime->Step();
  // The click held back earlier is not made up for; it takes a new event in a new frame.
  PointerEventData later = Event(-1);
  other->OnPointerClick(later);
  EXPECT_EQ(Count("Click:Other"), 1) << "the next frame clicks again";
}

TEST_F(UIEventTriggerTest, ASecondPointerIsIgnoredUntilTheFirstIsReleased) {
  PointerEventData first = Event(0);
  PointerEventData second = Event(1, kOn + Vector2{10, 10});
  trigger->OnPointerDown(first);
  // The press belongs to the pointer that came first. Until that one is released, the down, up and
  // click of another id change nothing and log nothing.
  trigger->OnPointerDown(second);
  EXPECT_EQ(trigger->_m_iPointerId, 0);
  trigger->OnPointerUp(second);
  trigger->OnPointerClick(second);
  EXPECT_TRUE(trigger->_m_bIsPointerDown);
  trigger->OnPointerUp(first);
  trigger->OnPointerClick(first);
  EXPECT_EQ(events, (std::vector<std::string>{"Press", "Release", "Click:Button"}));
}

TEST_F(UIEventTriggerTest, DisablingDuringAPressCancelsIt) {
  Pointer(kOn, true);
  trigger->SetEnabled(false);
  trigger->SetEnabled(true);
  // -1 means that no pointer is being followed, so the release that arrives later matches no
  // press.
  EXPECT_EQ(trigger->_m_iPointerId, -1);
  runtime->RunFor(1.0f);
  Pointer(kOn, false);
  EXPECT_EQ(events, (std::vector<std::string>{"Press"})) << "no long press, and the release is ignored";
}

TEST_F(UIEventTriggerTest, ANonInteractableButtonStillReleasesAPressBegunBefore) {
  Button& button = trigger->gameObject().AddComponent<Button>();
  Pointer(kOn, true);
  button.interactable = false;
  // The button's state blocks new presses and clicks but not the release, so whoever was told of a
  // press is also told of its end.
  Pointer(kOn, false);
  EXPECT_EQ(events, (std::vector<std::string>{"Press", "Release"})) << "no click while not interactable";
  Pointer(kOn, true);
  EXPECT_EQ(Count("Press"), 1) << "and no new press";
}

TEST_F(UIEventTriggerTest, ThrowingHandlersAreContainedWithTheirMessages) {
  // These handlers join the logging ones from the fixture rather than replace them.
  trigger->regOnPress([](bool down, PointerEventData&) {
    if (down) throw std::runtime_error("press failed");
  });
  trigger->regOnClick([](GameObject&) { throw std::runtime_error("click failed"); });
  trigger->regOnLongPress([] { throw std::runtime_error("long failed"); });
  Pointer(kOn, true);
  EXPECT_TRUE(trigger->_m_bIsPointerDown) << "the state set before the handlers stays";
  EXPECT_EQ(Errors("KRBGUIEventTriggerListener OnPointerDown has Exception:\npress failed"), 1);
  // The press handler throws on the way down only, and the release comes too early for a long
  // press, so the click handler is the one to fail here.
  Pointer(kOn, false);
  EXPECT_EQ(Errors("KRBGUIEventTriggerListener OnPointerClick has Exception:\nclick failed"), 1);
  Pointer(kOn, true);
  runtime->RunFor(0.6f);
  EXPECT_EQ(Errors("KRBGUIEventTriggerListener OnLongPress has Exception:\nlong failed"), 1);
  // The flag is set although the handler threw, so the long press is not tried again in the
  // following frames and the error count stays at one.
  EXPECT_TRUE(trigger->_m_bLongPressTriggered);
}

TEST_F(UIEventTriggerTest, PassesEventsToTheParentsOnlyWhenAsked) {
  panel->AddComponent<ParentLog>().log = &events;
  Pointer(kOn, true);
  Pointer(kOn, false);
  EXPECT_EQ(events, (std::vector<std::string>{"Press", "Release", "Click:Button"}));

  events.clear();
  // Asking again on the same element adds no second component; it switches on the passing to
  // parents for the existing one.
  EXPECT_EQ(UIEventTrigger::Get(&trigger->gameObject(), true), trigger) << "Get returns the trigger there";
  EXPECT_TRUE(trigger->_m_bTriggerPointerEventAgain);
  Pointer(kOn, true);
  Pointer(kOn, false);
  // For each event the trigger's own handlers run first, then the parent's.
  EXPECT_EQ(events, (std::vector<std::string>{"Press", "Parent:Down", "Release", "Parent:Up", "Click:Button",
                                              "Parent:Click"}));
  EXPECT_EQ(UIEventTrigger::Get(nullptr), nullptr);
}

TEST_F(UIEventTriggerTest, UnregisteredHandlersAreNotCalled) {
  const std::uint32_t id = trigger->regOnClick([this](GameObject&) { events.push_back("Extra"); });
  // Since 0 is returned when nothing was registered, it is never the id of a handler, and
  // unregistering it below leaves the others in place.
  EXPECT_EQ(trigger->regOnClick(nullptr), 0u) << "a missing handler is ignored";
  trigger->unregOnClick(id);
  trigger->unregOnLongPress(0);
  Pointer(kOn, true);
  Pointer(kOn, false);
  EXPECT_EQ(Count("Extra"), 0);
  EXPECT_EQ(Count("Click:Button"), 1);
}

}  // namespace
