#pragma once
// UIEventTrigger: turns the pointer notifications of one interface element
// into three callbacks: click, press/release and long press.
//
// - Clicks are filtered to one per frame across every trigger that asks for it
//   (_m_bOneClickPerFrame, on by default); the first trigger clicked in a frame
//   wins.
// - A press held _m_fLongPressDuration seconds of unscaled time (so also while
//   the game is paused) fires the long press once, and the click that follows
//   its release is not delivered. Moving the pointer more than a twentieth of
//   the screen's width or height from the press point cancels the long press;
//   the click still comes.
// - Only the pointer that pressed counts: a second finger's down and up are
//   ignored until the first is released. Disabling the trigger cancels a press:
//   no long press, and neither its release nor its click is delivered.
// - With _m_bTriggerPointerEventAgain, pointer down, up and click are also sent
//   to the nearest handler above the element.
// - An exception thrown by a handler (or a parent's) is written to the console
//   as an error and goes no further; the trigger's state stays as set.
//
// Handlers are registered with regOn*, which returns an id for unregOn*.

#include <cstdint>
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"
#include "platform/ui/EventHandlers.h"
#include "platform/util/Multicast.h"

class UIEventTrigger : public Behaviour,
                       public IPointerDownHandler,
                       public IPointerUpHandler,
                       public IPointerClickHandler,
                       public IDragHandler {
 public:
  using ClickHandler = std::function<void(GameObject&)>;
  using PressHandler = std::function<void(bool, PointerEventData&)>;
  using LongPressHandler = std::function<void()>;

  // Frame of the last click delivered by a trigger that filters per frame.
  static inline int _g_lastClickFrame = 0;

  Multicast<GameObject&> _m_dOnClick;
  Multicast<bool, PointerEventData&> _m_dOnPress;
  Multicast<> _m_dOnLongProess;
  float _m_fLongPressDuration = 0.5f;
  bool _m_bIsMove = false;
  int _m_iPointerId = -1;
  bool _m_bIsPointerDown = false;
  bool _m_bLongPressTriggered = false;
  float _m_fLongPressTriggerTime = 0;
  bool _m_bTriggerPointerEventAgain = false;
  bool _m_bOneClickPerFrame = true;
  Vector2 _m_vPressPos;
  Vector2 _m_vTempMovDis;

  // The trigger on _go (added when it has none) with both flags set from the
  // arguments; nullptr for no object.
  static UIEventTrigger* Get(GameObject* _go, bool _triggerEventAgain = false, bool _oneClickPerFrame = true);

  // True without a selectable control on the element, else the control's flag.
  [[nodiscard]] bool _interactable() const;

  // Each returns the id that unregisters the handler; 0 (nothing added) for an empty handler.
  std::uint32_t regOnClick(ClickHandler _delegate);
  std::uint32_t regOnPress(PressHandler _delegate);
  std::uint32_t regOnLongPress(LongPressHandler _delegate);
  void unregOnClick(std::uint32_t _delegate);
  void unregOnPress(std::uint32_t _delegate);
  void unregOnLongPress(std::uint32_t _delegate);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  // The event system's movement of a pressed pointer.
  void OnDrag(PointerEventData& eventData) override;
  // The long-press clock.
  void Update() override;
  void OnDisable() override;

 private:
  // Sends the event on to the nearest handler above this element, if asked to.
  // The mouse's pointer id is -1, the same as "no pointer": this says whether
  // a click may follow, so the click after a cancelled press is not delivered.
  bool pressLive_ = false;

  template <class Handler>
  void PassToParents(PointerEventData& eventData, void (Handler::*method)(PointerEventData&));
};
