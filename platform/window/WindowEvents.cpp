/*
 * Sorts SDL events into injected input, quit requests and pause changes. Handle picks the handler
 * by event type; positions go through FromWindow or FromTouch, which depend on the sizes last
 * given to SetGeometry. Finger events follow one tracked finger, while focus, minimise and
 * background events set flags that UpdatePause combines.
 */
#include "platform/window/WindowEvents.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

void WindowEvents::SetGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
  // At least 1, because FromWindow divides by the window's size.
  windowWidth_ = std::max(windowWidth, 1);
  windowHeight_ = std::max(windowHeight, 1);
  drawableWidth_ = std::max(drawableWidth, 1);
  drawableHeight_ = std::max(drawableHeight, 1);
}

Vector2 WindowEvents::FromWindow(float x, float y) const {
  const float sx = float(drawableWidth_) / float(windowWidth_);
  const float sy = float(drawableHeight_) / float(windowHeight_);
  // Window rows run from 0 at the top to height - 1, so the last row becomes 0. In a 540 x 960
  // window with a 1080 x 1920 drawable, (100, 0) becomes (200, 1918).
  return {x * sx, (float(windowHeight_) - 1.0f - y) * sy};
}

Vector2 WindowEvents::FromTouch(float x, float y) const {
  // SDL gives touch positions as fractions of the window from the top left: y 0.25 at drawable
  // height 1920 becomes 1440.
  return {x * float(drawableWidth_), (1.0f - y) * float(drawableHeight_)};
}

void WindowEvents::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: runtime_.Quit(); break;
    case SDL_MOUSEMOTION:
      if (event.motion.which != SDL_TOUCH_MOUSEID)
        Input::InjectMouseMove(FromWindow(float(event.motion.x), float(event.motion.y)));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: HandleMouseButton(event.button); break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: HandleFinger(event.tfinger); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKey(event.key); break;
    case SDL_WINDOWEVENT: HandleWindow(event.window); break;
    case SDL_APP_WILLENTERBACKGROUND: background_ = true; UpdatePause(); break;
    case SDL_APP_DIDENTERFOREGROUND: background_ = false; UpdatePause(); break;
    default: break;
  }
}

void WindowEvents::HandleMouseButton(const SDL_MouseButtonEvent& event) {
  if (event.which == SDL_TOUCH_MOUSEID) return;
  int button = -1;
  if (event.button == SDL_BUTTON_LEFT) button = 0;
  else if (event.button == SDL_BUTTON_RIGHT) button = 1;
  else if (event.button == SDL_BUTTON_MIDDLE) button = 2;
  // Other buttons, such as side buttons, are dropped before they can move the pointer.
  if (button < 0) return;
  // The press lands where the button went down, even without a motion event.
  Input::InjectMouseMove(FromWindow(float(event.x), float(event.y)));
  Input::InjectMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
}

void WindowEvents::HandleFinger(const SDL_TouchFingerEvent& event) {
  const Vector2 position = FromTouch(event.x, event.y);
  if (event.type == SDL_FINGERDOWN) {
    if (fingerDown_) return;  // only the first finger is the pointer
    fingerDown_ = true;
    finger_ = event.fingerId;
    Input::InjectPointer(position, true);
    return;
  }
  // While finger 7 is the pointer, finger 9 is ignored. If 7 lifts first, 9 still does not take
  // over; the next new touch does.
  if (!fingerDown_ || event.fingerId != finger_) return;
  if (event.type == SDL_FINGERMOTION) {
    Input::InjectMouseMove(position);
  } else {
    fingerDown_ = false;
    Input::InjectPointer(position, false);
  }
}

void WindowEvents::HandleKey(const SDL_KeyboardEvent& event) {
  // Auto-repeat would otherwise inject another press for a key already held.
  if (event.repeat) return;
  const KeyCode key = ToKeyCode(event.keysym.sym);
  const bool down = event.type == SDL_KEYDOWN;
  if (key != KeyCode::None) Input::InjectKey(key, down);
  if (key == KeyCode::Escape && down) runtime_.Quit();
}

void WindowEvents::HandleWindow(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST: focused_ = false; break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: minimised_ = true; break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN: minimised_ = false; break;
    // No flag changed, so the pause state needs no update.
    case SDL_WINDOWEVENT_CLOSE: runtime_.Quit(); return;
    default: return;
  }
  UpdatePause();
}

void WindowEvents::UpdatePause() {
  // One reason is enough to pause: a window minimised and then unfocused pauses once, and resumes
  // only when both are undone.
  const bool paused = !focused_ || minimised_ || background_;
  if (paused == paused_) return;
  paused_ = paused;
  runtime_.SetApplicationPause(paused);
}

KeyCode WindowEvents::ToKeyCode(SDL_Keycode key) {
  // Printable keys carry their ASCII code in both.
  if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) return KeyCode(key);
  switch (key) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RALT: return KeyCode::RightAlt;
    case SDLK_LALT: return KeyCode::LeftAlt;
    default: break;
  }
  // Counts on F1 to F12 being consecutive in both sets of codes: F5 is F1 + 4.
  if (key >= SDLK_F1 && key <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (key - SDLK_F1));
  return KeyCode::None;
}
