/*
 * Injects pointer and key events and checks what the Input queries return frame by frame. Injected
 * events wait in line and take effect at the start of a later frame, so a test injects, calls
 * runtime->Step() and then reads. The down and up queries are true for one frame, and the held
 * state lasts from press to release. The pointer is visible both as mouse button 0 and as a touch.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "tests/support/TestRuntime.h"

namespace {

using InputTest = RuntimeTest;

// phase is compared only when touches is above zero, so the value given for frames without a touch
// has no effect.
struct PointerFrame {
  bool down, held, up;
  int touches;
  TouchPhase phase;
  Vector2 position;
};

void ExpectPointer(const PointerFrame& f) {
  EXPECT_EQ(Input::GetMouseButtonDown(0), f.down);
  EXPECT_EQ(Input::GetMouseButton(0), f.held);
  EXPECT_EQ(Input::GetMouseButtonUp(0), f.up);
  EXPECT_EQ(Input::touchCount(), f.touches);
  EXPECT_EQ(Vector2(Input::mousePosition()), f.position);
  if (f.touches > 0) {
    EXPECT_EQ(Input::GetTouch(0).phase, f.phase);
    EXPECT_EQ(Input::GetTouch(0).position, f.position);
  }
}

TEST_F(InputTest, PointerDownHeldAndUpAcrossFrames) {
  ExpectPointer({false, false, false, 0, TouchPhase::Began, {0, 0}});
  Input::InjectPointer({100, 200}, true);
  ExpectPointer({false, false, false, 0, TouchPhase::Began, {0, 0}});  // not before the next frame

  runtime->Step();
  ExpectPointer({true, true, false, 1, TouchPhase::Began, {100, 200}});
  runtime->Step();
  ExpectPointer({false, true, false, 1, TouchPhase::Stationary, {100, 200}});
  Input::InjectMouseMove({150, 210});
  runtime->Step();
  ExpectPointer({false, true, false, 1, TouchPhase::Moved, {150, 210}});
  // The delta is measured from the previous frame: (150, 210) - (100, 200) = (50, 10).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(50, 10));
  Input::InjectPointer({150, 210}, false);
  // In the frame of the release the button is no longer held, but the touch is still counted, with
  // phase Ended. One frame later it is gone, while the mouse position stays where it was.
  runtime->Step();
  ExpectPointer({false, false, true, 1, TouchPhase::Ended, {150, 210}});
  runtime->Step();
  ExpectPointer({false, false, false, 0, TouchPhase::Began, {150, 210}});
  EXPECT_EQ(Input::GetTouch(1).fingerId, 0);  // out of range: a default touch
}

// Three changes of one button are queued before a frame runs. Applying them together would hide
// the first tap, so they take a frame each, and the position follows along: 10, 30, 50.
TEST_F(InputTest, AQuickTapIsSpreadOverFramesSoEveryChangeIsSeen) {
  Input::InjectPointer({10, 10}, true);
  Input::InjectPointer({30, 30}, false);
  Input::InjectPointer({50, 50}, true);
  runtime->Step();
  ExpectPointer({true, true, false, 1, TouchPhase::Began, {10, 10}});  // pressed where it went down
  runtime->Step();
  ExpectPointer({false, false, true, 1, TouchPhase::Ended, {30, 30}});
  runtime->Step();
  ExpectPointer({true, true, false, 1, TouchPhase::Began, {50, 50}});
  runtime->Step();
  ExpectPointer({false, true, false, 1, TouchPhase::Stationary, {50, 50}});
}

// Presses of different keys share a frame, but the release of S waits for the next one because S
// has already changed in this frame. Otherwise its press would go unseen.
TEST_F(InputTest, KeysGoDownAreHeldAndGoUp) {
  Input::InjectKey(KeyCode::A, true);
  Input::InjectKey(KeyCode::S, true);
  Input::InjectKey(KeyCode::S, false);
  runtime->Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKey(KeyCode::A));
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::S));
  EXPECT_TRUE(Input::anyKeyDown());
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::B));
  runtime->Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::A));
  EXPECT_TRUE(Input::GetKey(KeyCode::A));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::S));
  EXPECT_FALSE(Input::GetKey(KeyCode::S));
  // A is still held, which keeps anyKey true although nothing new was pressed.
  EXPECT_TRUE(Input::anyKey());
  EXPECT_FALSE(Input::anyKeyDown());
  Input::InjectKey(KeyCode::A, false);
  runtime->Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  EXPECT_FALSE(Input::anyKey());
}

// Injects a press from Update and records what Update reads.
class Presser : public Behaviour {
 public:
  std::vector<bool> seenDown;
  // Reading before and after the injection shows whether the state changes within a frame; it must
  // not.
  void Update() override {
    seenDown.push_back(Input::GetMouseButtonDown(0));
    if (Time::frameCount == 2) Input::InjectPointer({5, 5}, true);
    seenDown.push_back(Input::GetMouseButtonDown(0));
  }
};

TEST_F(InputTest, EventsInjectedDuringAFrameWaitForTheNext) {
  Presser& presser = GameObject::Create("Presser").AddComponent<Presser>();
  runtime->RunFrames(4);
  // Two readings for each of four frames. The press from frame 2 shows up in both readings of
  // frame 3, and in frame 4 the button is held but no longer newly down.
  EXPECT_EQ(presser.seenDown, (std::vector<bool>{false, false, false, false, true, true, false, false}));
}

TEST_F(InputTest, BadButtonsAndKeysAreRefused) {
  EXPECT_FALSE(Input::GetMouseButton(5));
  EXPECT_FALSE(Input::GetMouseButtonDown(-1));
  EXPECT_FALSE(Input::GetKey(KeyCode(9999)));
  Input::InjectMouseButton(5, true);
  Input::InjectKey(KeyCode(9999), true);
  // Button 5 and key 9999 are both queried and injected, yet each message is counted once.
  EXPECT_EQ(Errors("no mouse button 5"), 1);
  EXPECT_EQ(Errors("no key code 9999"), 1);
  runtime->Step();
  // After a frame no key is down, so the refused events were not queued.
  EXPECT_FALSE(Input::anyKey());
}

}  // namespace
