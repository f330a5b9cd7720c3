/*
 * Answers input queries from the state held by the current runtime's input service, and feeds
 * injected events into that service's queue. Queries read the state without changing it, so
 * repeated calls see the same values until the service updates it. Touch is emulated from mouse
 * button 0, which gives at most one touch.
 */
#include "platform/input/Input.h"

#include <string>

#include "platform/console/Console.h"
#include "platform/input/InputService.h"

namespace {

const InputService::State& CurrentState() {
  // With no runtime or service, queries read this idle state, so callers needn't check for either.
  static const InputService::State idle{};
  if (!Runtime::Exists()) return idle;
  const InputService* service = Runtime::Current().FindService<InputService>();
  return service ? service->state() : idle;
}

bool ValidButton(int button) { return button >= 0 && button < InputService::kButtonCount; }
// Code 0 is rejected as well, so it never reads as pressed.
bool ValidKey(KeyCode key) { return int(key) > 0 && int(key) < kKeyCodeCount; }

void Enqueue(const InputService::Event& event) {
  if (!Runtime::Exists()) {
    Console::Error("Input: an event was injected with no runtime; it is dropped");
    return;
  }
  InputService& service = Runtime::Current().Service<InputService>();
  // Events are dropped without a message while injection is blocked.
  if (!service.injectionBlocked()) service.Enqueue(event);
}

}  // namespace

Vector3 Input::mousePosition() { return Vector3(CurrentState().position); }

bool Input::GetMouseButtonDown(int button) {
  // The range check must come first, as it guards the array index.
  return ValidButton(button) && CurrentState().buttonDown[std::size_t(button)];
}
bool Input::GetMouseButton(int button) {
  return ValidButton(button) && CurrentState().button[std::size_t(button)];
}
bool Input::GetMouseButtonUp(int button) {
  return ValidButton(button) && CurrentState().buttonUp[std::size_t(button)];
}

int Input::touchCount() {
  const auto& s = CurrentState();
  // The release frame still counts as a touch; otherwise no caller could see the Ended phase.
  return s.button[0] || s.buttonUp[0] ? 1 : 0;
}

Touch Input::GetTouch(int index) {
  if (index != 0 || touchCount() == 0) return {};
  const auto& s = CurrentState();
  Touch touch;
  touch.position = s.position;
  touch.deltaPosition = s.position - s.previousPosition;
  // The order matters: a press and release within one frame reports Began, and a press that also
  // moved is not reported as Moved.
  if (s.buttonDown[0]) touch.phase = TouchPhase::Began;
  else if (s.buttonUp[0]) touch.phase = TouchPhase::Ended;
  else if (touch.deltaPosition.sqrMagnitude() > 0) touch.phase = TouchPhase::Moved;
  else touch.phase = TouchPhase::Stationary;
  return touch;
}

bool Input::GetKeyDown(KeyCode key) { return ValidKey(key) && CurrentState().keyDown[std::size_t(key)]; }
bool Input::GetKey(KeyCode key) { return ValidKey(key) && CurrentState().key[std::size_t(key)]; }
bool Input::GetKeyUp(KeyCode key) { return ValidKey(key) && CurrentState().keyUp[std::size_t(key)]; }

bool Input::anyKey() {
  const auto& s = CurrentState();
  return s.key.any() || s.button[0] || s.button[1] || s.button[2];
}

bool Input::anyKeyDown() {
  const auto& s = CurrentState();
  return s.keyDown.any() || s.buttonDown[0] || s.buttonDown[1] || s.buttonDown[2];
}

void Input::InjectPointer(Vector2 position, bool down) {
  // The move is queued before the button so that the press or release happens at the new position.
  InjectMouseMove(position);
  InjectMouseButton(0, down);
}

void Input::InjectMouseMove(Vector2 position) {
  Enqueue({InputService::Event::Kind::Move, position, 0, false});
}

void Input::InjectMouseButton(int button, bool down) {
  if (!ValidButton(button)) {
    Console::Error("Input: no mouse button " + std::to_string(button) + " (0 to 2); the event is dropped");
    return;
  }
  Enqueue({InputService::Event::Kind::Button, {}, button, down});
}

void Input::InjectKey(KeyCode key, bool down) {
  if (!ValidKey(key)) {
    Console::Error("Input: no key code " + std::to_string(int(key)) + "; the event is dropped");
    return;
  }
  Enqueue({InputService::Event::Kind::Key, {}, int(key), down});
}
