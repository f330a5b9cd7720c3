#pragma once
// WindowEvents: turns SDL events into what the runtime understands. The mouse
// and the first finger on a touch screen become the platform's pointer (screen
// pixels, origin bottom left); keys are injected as KeyCodes; closing the
// window or pressing Escape is an orderly quit (Runtime::Quit, which saves);
// losing focus or being minimised pauses the application, and coming back
// resumes it (each change reported once).

#include <SDL.h>

#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

class Runtime;

class WindowEvents {
 public:
  explicit WindowEvents(Runtime& runtime) : runtime_(runtime) {}

  // The window's size in event units and its drawable size in pixels.
  void SetGeometry(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  void Handle(const SDL_Event& event);
  [[nodiscard]] bool paused() const { return paused_; }

  // KeyCode::None for keys the platform does not name.
  static KeyCode ToKeyCode(SDL_Keycode key);

 private:
  Vector2 FromWindow(float x, float y) const;
  Vector2 FromTouch(float x, float y) const;
  void HandleMouseButton(const SDL_MouseButtonEvent& event);
  void HandleFinger(const SDL_TouchFingerEvent& event);
  void HandleKey(const SDL_KeyboardEvent& event);
  void HandleWindow(const SDL_WindowEvent& event);
  void UpdatePause();

  Runtime& runtime_;
  int windowWidth_ = 1, windowHeight_ = 1, drawableWidth_ = 1, drawableHeight_ = 1;
  bool fingerDown_ = false;
  SDL_FingerID finger_ = 0;
  bool focused_ = true;
  bool minimised_ = false;
  bool background_ = false;
  bool paused_ = false;
};
