// Window events as the game sees them: pointer positions with the origin at
// the bottom left, the first finger as the pointer, keys, an orderly quit and
// pause on focus loss. SDL events are built by hand: no display is needed.

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/window/WindowEvents.h"
#include "tests/support/TestRuntime.h"

namespace {

// Feeds hand-built SDL events to WindowEvents and checks what reaches Input, the runtime and a
// probe component. Pointer and key state is read after runtime->Step(), while quit and pause are
// checked right after Handle, with no step between. The probe records the pause and quit callbacks
// in order, so the tests can tell one notification from several.
class PauseProbe : public Behaviour {
 public:
  void OnApplicationPause(bool paused) override { seen.push_back(paused); }
  void OnApplicationQuit() override { ++quits; }
  std::vector<bool> seen;
  int quits = 0;
};

class WindowEventsTest : public RuntimeTest {
 protected:
  WindowEventsTest() : events(*runtime), probe(GameObject::Create("Probe").AddComponent<PauseProbe>()) {
    // Window and drawable have the same size here, so mouse positions are flipped but not scaled
    // unless a test sets another geometry.
    events.SetGeometry(540, 960, 540, 960);
  }

  // SDL_Event is a union, so only the member that belongs to the type is filled in. Every button
  // event is for the left button.
  void Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.which = which;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.which = which;
    }
    events.Handle(e);
  }
  // SDL gives finger positions as fractions of the window from 0 to 1, with y growing downwards,
  // not as pixels.
  void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    events.Handle(e);
  }
  void Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    events.Handle(e);
  }
  void Window(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    events.Handle(e);
  }

  WindowEvents events;
  PauseProbe& probe;
};

TEST_F(WindowEventsTest, MouseBecomesThePointerWithTheOriginAtTheBottomLeft) {
  Mouse(SDL_MOUSEBUTTONDOWN, 100, 0);
  runtime->Step();
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  // The top row, y = 0, becomes 960 - 1 - 0 = 959, and below the bottom row, 959, becomes 0.
  EXPECT_EQ(Input::mousePosition(), Vector3(100, 959, 0));
  Mouse(SDL_MOUSEMOTION, 200, 959);
  Mouse(SDL_MOUSEBUTTONUP, 200, 959);
  runtime->Step();
  runtime->Step();
  EXPECT_EQ(Input::mousePosition(), Vector3(200, 0, 0));
  EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(WindowEventsTest, MouseCoordinatesScaleToTheDrawable) {
  events.SetGeometry(540, 960, 1080, 1920);
  Mouse(SDL_MOUSEMOTION, 270, 479);
  runtime->Step();
  // x is 270 * 2 = 540. For y, flipping in window units gives 960 - 1 - 479 = 480, and doubling
  // gives 960. Scaling before the flip would give 1920 - 1 - 958 = 961.
  EXPECT_EQ(Input::mousePosition(), Vector3(540, 960, 0));
}

TEST_F(WindowEventsTest, FirstFingerIsThePointerAndMouseCopiesOfTouchAreDropped) {
  Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
  Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);       // a second finger is ignored
  Mouse(SDL_MOUSEMOTION, 1, 1, SDL_TOUCH_MOUSEID);  // SDL's mouse copy of the touch
  runtime->Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // Finger 7 is at 0.5 * 540 = 270 and (1 - 0.25) * 960 = 720. Either of the other two events
  // would have moved the pointer elsewhere.
  EXPECT_EQ(Input::mousePosition(), Vector3(270, 720, 0));
  Finger(SDL_FINGERMOTION, 8, 0.1f, 0.1f);
  Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f);
  runtime->Step();
  EXPECT_EQ(Input::mousePosition(), Vector3(270, 480, 0));
  Finger(SDL_FINGERUP, 8, 0.1f, 0.1f);
  runtime->Step();
  EXPECT_TRUE(Input::GetMouseButton(0)) << "lifting the second finger does not end the touch";
  Finger(SDL_FINGERUP, 7, 0.5f, 0.5f);
  runtime->Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(WindowEventsTest, KeysAreInjectedAndEscapeQuitsInOrder) {
  struct Case {
    SDL_Keycode sdl;
    KeyCode key;
  } cases[] = {{SDLK_a, KeyCode::A},          {SDLK_s, KeyCode::S},         {SDLK_7, KeyCode::Alpha7},
               {SDLK_SPACE, KeyCode::Space},  {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_F5, KeyCode::F5},
               {SDLK_LSHIFT, KeyCode::LeftShift}, {SDLK_CAPSLOCK, KeyCode::None}};
  // The last case shows that a key without a mapping gives KeyCode::None.
  for (const Case& c : cases) EXPECT_EQ(WindowEvents::ToKeyCode(c.sdl), c.key) << c.sdl;

  Key(SDL_KEYDOWN, SDLK_a);
  Key(SDL_KEYDOWN, SDLK_a, true);  // auto-repeat is not a new press
  runtime->Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
  EXPECT_FALSE(runtime->quitRequested());
  Key(SDL_KEYDOWN, SDLK_ESCAPE);
  // Escape takes effect inside Handle, without waiting for a step, and the quit callback has
  // already run.
  EXPECT_TRUE(runtime->quitRequested());
  EXPECT_EQ(probe.quits, 1);
}

TEST_F(WindowEventsTest, ClosingTheWindowQuitsOnce) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // SDL sends SDL_QUIT as well when the last window closes, so both events can arrive for one
  // click, and the second must not call OnApplicationQuit again.
  Window(SDL_WINDOWEVENT_CLOSE);
  events.Handle(quit);
  EXPECT_TRUE(runtime->quitRequested());
  EXPECT_EQ(probe.quits, 1);
}

TEST_F(WindowEventsTest, FocusLossAndMinimisingPauseOnceAndReturningResumes) {
  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Window(SDL_WINDOWEVENT_MINIMIZED);
  // Two reasons to pause, one callback: the probe hears only changes of state.
  EXPECT_EQ(probe.seen, std::vector<bool>{true});
  Window(SDL_WINDOWEVENT_RESTORED);
  EXPECT_EQ(probe.seen, std::vector<bool>{true}) << "still without focus";
  // Both reasons must be gone before the game resumes. Restoring ended the minimising, and focus
  // is the last one left.
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(probe.seen, (std::vector<bool>{true, false}));
  EXPECT_FALSE(events.paused());
}

}  // namespace
