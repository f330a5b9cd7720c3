/*
 * Connects a button's press to an animator trigger.
 */
#include "game/ui/ButtonTest.h"

#include "platform/animation/Animator.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

PLATFORM_COMPONENT(ButtonTest, Behaviour, FIELD(animator))

void ButtonTest::Click() {
  if (animator) animator->SetTrigger("Play");
}

void ButtonTest::Start() {
  Button* button = GetComponent<Button>();
  if (!button) return;
  // The handler holds a Ref, so a press after this component is destroyed does nothing.
  button->onClick += [self = Ref<ButtonTest>(this)] {
    if (self) self->Click();
  };
}
