/*
 * Tracks two flags from pointer events, pressed and inside, and derives the visible state from
 * them on demand.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ui/PointerEventData.h"

// The order sets the priority: a held press stays Pressed even after the pointer leaves.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointerDown_) return SelectionState::Pressed;
  return pointerInside_ ? SelectionState::Highlighted : SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button == PointerEventData::InputButton::Left && IsInteractable()) pointerDown_ = true;
}

// Releases even while not interactable, so a press cannot outlast the button.
void Selectable::OnPointerUp(PointerEventData& eventData) {
  if (eventData.button == PointerEventData::InputButton::Left) pointerDown_ = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { pointerInside_ = true; }

void Selectable::OnPointerExit(PointerEventData&) { pointerInside_ = false; }

void Selectable::OnDisable() {
  pointerDown_ = false;
  pointerInside_ = false;
}

PLATFORM_COMPONENT(Selectable, Behaviour, FIELD(interactable))
