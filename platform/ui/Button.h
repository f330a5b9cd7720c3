#pragma once
// Button: a Selectable that raises onClick when clicked with the left button
// (pressed and released over it) while active and interactable.

#include "platform/ui/Selectable.h"
#include "platform/util/Multicast.h"

class Button : public Selectable, public IPointerClickHandler {
 public:
  Multicast<> onClick;

  void OnPointerClick(PointerEventData& eventData) override;
};
