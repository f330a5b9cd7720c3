#pragma once
// Selectable: the base of interactive controls (Button). It follows the
// pointer through its states, which the renderer shows as tints; while
// interactable is false the control is Disabled and its subclasses ignore
// presses.

#include "platform/core/Behaviour.h"
#include "platform/ui/EventHandlers.h"

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;

  [[nodiscard]] bool IsInteractable() const { return interactable; }
  [[nodiscard]] SelectionState currentSelectionState() const;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnDisable() override;

 protected:
  Selectable() = default;

 private:
  bool pointerDown_ = false;
  bool pointerInside_ = false;
};
