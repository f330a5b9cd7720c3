/*
 * Raises onClick for a left click, provided the button is active, enabled and interactable at that
 * moment.
 */
#include "platform/ui/Button.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ui/PointerEventData.h"

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerEventData::InputButton::Left) return;
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick();
}

PLATFORM_COMPONENT(Button, Selectable)
