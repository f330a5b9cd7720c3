#pragma once
// Input: the pointer (mouse, or the first finger on a touch screen), its
// buttons and the keyboard, as seen in the current frame.
//
// Every reader in a frame sees the same state: injected events wait in a
// queue and are applied once, at the start of the frame's Input stage (before
// the UI event system and the taps on colliders). A press and its release
// never land in the same frame: the release waits for the next one, so a
// press is always seen as down for at least one frame.
//
// Positions are screen pixels with the origin at the bottom left. Without a
// runtime, or before any event, the pointer rests at (0, 0) with no button down.
// Main thread only.

#include "platform/input/KeyCode.h"
#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

class Input {
 public:
  // Pointer position of this frame (z is 0).
  [[nodiscard]] static Vector3 mousePosition();
  // Button 0 is the primary (left) button or the first finger, 1 right, 2 middle.
  [[nodiscard]] static bool GetMouseButtonDown(int button);  // went down this frame
  [[nodiscard]] static bool GetMouseButton(int button);      // is down
  [[nodiscard]] static bool GetMouseButtonUp(int button);    // went up this frame

  // The pointer acts as the first touch while button 0 is down, and in the
  // frame it goes up (phase Ended).
  [[nodiscard]] static int touchCount();
  // Touch i of this frame; an index out of range gives a default Touch.
  [[nodiscard]] static Touch GetTouch(int index);

  [[nodiscard]] static bool GetKeyDown(KeyCode key);
  [[nodiscard]] static bool GetKey(KeyCode key);
  [[nodiscard]] static bool GetKeyUp(KeyCode key);
  [[nodiscard]] static bool anyKey();      // a key or a pointer button is down
  [[nodiscard]] static bool anyKeyDown();  // a key or a pointer button went down this frame

  // Injection, for tests, the autoplay and the window backend. Events take
  // effect at the start of the next Input stage, in the order given.
  // Moves the pointer to position and sets button 0.
  static void InjectPointer(Vector2 position, bool down);
  static void InjectMouseMove(Vector2 position);
  static void InjectMouseButton(int button, bool down);
  static void InjectKey(KeyCode key, bool down);
};
