#pragma once
// PathHint: on the first level, until the player has committed a path, a
// finger drawing a line on the field from the bastion toward where the
// enemies come from, over and over. It follows the camera (the points are in
// the world) and runs on unscaled time; it never takes a touch.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class RectTransform;
class TouchMove;

class PathHint : public Behaviour {
 public:
  Ref<TouchMove> touch;
  Ref<RectTransform> hand;                // the finger
  std::vector<Ref<RectTransform>> trail;  // dots of the line drawn so far, first to last
  float period = 2.0f;                    // seconds of one stroke, pause included
  float from = 3.0f;                      // world units from the bastion where the stroke starts
  float length = 14.0f;                   // world units of the stroke

  void LateUpdate() override;

 private:
  [[nodiscard]] bool Wanted();
  void Show(bool shown);
  bool done_ = false;  // a path has been committed: never again
  bool shown_ = true;
};
