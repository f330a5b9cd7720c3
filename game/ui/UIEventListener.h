#pragma once
// UIEventListener: relays the pointer notifications of its object's interface
// element to callbacks, each handed the listener's own scene object. Every
// button of the game is wired through one of these.

#include "platform/core/Behaviour.h"
#include "platform/ui/EventHandlers.h"
#include "platform/util/Multicast.h"

class UIEventListener : public Behaviour,
                        public IPointerClickHandler,
                        public IPointerEnterHandler,
                        public IPointerExitHandler,
                        public IPointerDownHandler,
                        public IPointerUpHandler {
 public:
  using UIEventProxy = Multicast<GameObject&>;

  UIEventProxy OnClick;
  UIEventProxy OnEnter;
  UIEventProxy OnExit;
  UIEventProxy OnDown;
  UIEventProxy OnUp;

  // Every click of every listener, after its own OnClick (the game's click sound).
  static inline UIEventProxy OnAnyClick;

  // The listener on gb, added when gb has none.
  static UIEventListener& GET(GameObject& gb);

  // Removes every click handler.
  void DesOnClickEvent();

  void OnPointerClick(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;
  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 private:
  void Raise(const UIEventProxy& event);
};
