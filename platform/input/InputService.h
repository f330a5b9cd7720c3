#pragma once
// InputService: the runtime's input state and the queue of injected events.
// Created by the first injected event; it applies the queue at the start of
// the Input stage and then lets ColliderTaps deliver OnMouseDown.

#include <array>
#include <bitset>
#include <deque>
#include <functional>

#include "platform/core/Runtime.h"
#include "platform/input/KeyCode.h"
#include "platform/math/Vector2.h"

class InputService final : public RuntimeService {
 public:
  static constexpr int kButtonCount = 3;

  explicit InputService(Runtime& runtime);
  ~InputService() override;
  InputService(const InputService&) = delete;
  InputService& operator=(const InputService&) = delete;

  struct Event {
    enum class Kind { Move, Button, Key } kind;
    Vector2 position;
    int code = 0;  // button index or key code
    bool down = false;
  };
  void Enqueue(const Event& event) { queue_.push_back(event); }

  // The tap sees every event as it is applied, in order, inside the Input
  // stage of the frame it takes effect in (a recorder keeps them with the
  // frame number). One tap at a time; an empty function removes it.
  using Tap = std::function<void(const Event&)>;
  void SetTap(Tap tap) { tap_ = std::move(tap); }
  // While blocked, Input::Inject* drops its events (the window's and any
  // other live source's), so only events handed to Enqueue directly - a
  // replay's - reach the game.
  void SetInjectionBlocked(bool blocked) { injectionBlocked_ = blocked; }
  [[nodiscard]] bool injectionBlocked() const { return injectionBlocked_; }

  // The state of the current frame.
  struct State {
    Vector2 position;
    Vector2 previousPosition;
    std::array<bool, kButtonCount> button{}, buttonDown{}, buttonUp{};
    std::bitset<kKeyCodeCount> key, keyDown, keyUp;
  };
  [[nodiscard]] const State& state() const { return state_; }

 private:
  // Applies queued events until one would change a button or key a second time
  // this frame, or move the pointer after a button changed; the rest waits for
  // the next frame.
  void ApplyQueue();
  bool Apply(const Event& event);

  Runtime& runtime_;
  std::deque<Event> queue_;
  Tap tap_;
  bool injectionBlocked_ = false;
  State state_;
  bool pointerPressedOrReleased_ = false;
  int applyHook_ = 0;
  int tapHook_ = 0;
};
