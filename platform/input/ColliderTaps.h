#pragma once
// ColliderTaps: when the pointer goes down, the behaviours on the object of
// the nearest collider under it (seen through Camera::main, on the layers
// that camera sees and ray casts see by default) get OnMouseDown. Runs in the
// Input stage after the UI event system; a press over the UI still reaches
// colliders behind it.

class ColliderTaps {
 public:
  static void Deliver();
};
