#pragma once
// ButtonTest: plays an animation when its button is pressed. Scene files
// cannot bind a method to a press, so Start wires Click to the Button on the
// same object, if there is one.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Animator;

class ButtonTest : public Behaviour {
 public:
  Ref<Animator> animator;

  // Sets the trigger "Play" of the animator.
  void Click();

  void Start() override;
};
