/*
 * Follows one press at a time through fields that its handlers share. OnPointerDown records the
 * pointer, the press point and the long-press deadline; OnDrag can mark the press as moved, and
 * Update fires the long press once the deadline passes. OnPointerUp closes the press but leaves
 * the pointer id and the long-press flag for OnPointerClick, which reads them to decide whether
 * the click counts. Handlers run inside Guarded after the state is set, so one that throws cannot
 * leave a press half recorded.
 */
#include "framework/ui/UIEventTrigger.h"

#include <cmath>
#include <exception>
#include <string>

#include "platform/camera/Screen.h"
#include "platform/console/Console.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/Selectable.h"

PLATFORM_COMPONENT(UIEventTrigger, Behaviour, FIELD(_m_fLongPressDuration), FIELD(_m_bTriggerPointerEventAgain),
                   FIELD(_m_bOneClickPerFrame))

namespace {

// Runs body; an exception it throws is written to the console after the label.
template <class Body>
void Guarded(const char* label, Body&& body) {
  try {
    body();
  } catch (const std::exception& error) {
    Console::Error(std::string("KRBGUIEventTriggerListener ") + label + " has Exception:\n" + error.what());
  } catch (...) {
    Console::Error(std::string("KRBGUIEventTriggerListener ") + label + " has Exception:\n" + "unknown exception");
  }
}

// An empty std::function tests false and would throw if called, so it is kept out of the list.
template <class Handler, class... Args>
std::uint32_t AddIfSet(Multicast<Args...>& callback, Handler handler) {
  return handler ? callback.Add(std::move(handler)) : 0;
}

}  // namespace

// Reuses an existing trigger but overwrites both flags, so Get(go) with the defaults also resets
// flags an earlier caller chose.
UIEventTrigger* UIEventTrigger::Get(GameObject* _go, bool _triggerEventAgain, bool _oneClickPerFrame) {
  if (!_go) return nullptr;
  UIEventTrigger* trigger = _go->GetComponent<UIEventTrigger>();
  if (!trigger) trigger = &_go->AddComponent<UIEventTrigger>();
  trigger->_m_bTriggerPointerEventAgain = _triggerEventAgain;
  trigger->_m_bOneClickPerFrame = _oneClickPerFrame;
  return trigger;
}

bool UIEventTrigger::_interactable() const {
  const Selectable* control = GetComponent<Selectable>();
  return !control || control->IsInteractable();
}

std::uint32_t UIEventTrigger::regOnClick(ClickHandler _delegate) { return AddIfSet(_m_dOnClick, std::move(_delegate)); }
std::uint32_t UIEventTrigger::regOnPress(PressHandler _delegate) { return AddIfSet(_m_dOnPress, std::move(_delegate)); }
std::uint32_t UIEventTrigger::regOnLongPress(LongPressHandler _delegate) {
  return AddIfSet(_m_dOnLongProess, std::move(_delegate));
}
void UIEventTrigger::unregOnClick(std::uint32_t _delegate) { _m_dOnClick.Remove(_delegate); }
void UIEventTrigger::unregOnPress(std::uint32_t _delegate) { _m_dOnPress.Remove(_delegate); }
void UIEventTrigger::unregOnLongPress(std::uint32_t _delegate) { _m_dOnLongProess.Remove(_delegate); }

// The search starts at the parent, since starting at this object would find this trigger again. A
// root object has nothing to pass to.
template <class Handler>
void UIEventTrigger::PassToParents(PointerEventData& eventData, void (Handler::*method)(PointerEventData&)) {
  if (!_m_bTriggerPointerEventAgain) return;
  Transform* parent = transform().parent();
  if (parent) ExecuteEvents::ExecuteHierarchy<Handler>(&parent->gameObject(), eventData, method);
}

void UIEventTrigger::OnPointerDown(PointerEventData& eventData) {
  // A second finger cannot start a second press.
  if (!_interactable() || _m_bIsPointerDown) return;
  _m_bIsMove = false;
  _m_iPointerId = eventData.pointerId;
  _m_bIsPointerDown = true;
  pressLive_ = true;
  _m_bLongPressTriggered = false;
  // Pressed at 10.0 s with the default 0.5, the press becomes long at 10.5 s.
  _m_fLongPressTriggerTime = Time::unscaledTime + _m_fLongPressDuration;
  _m_vPressPos = eventData.pressPosition;
  // A handler may destroy this component, so self is tested before PassToParents reads its
  // members. Both calls share one guarded body: if a handler throws, the parents do not get the
  // event.
  const Ref<UIEventTrigger> self(this);
  Guarded("OnPointerDown", [&] {
    _m_dOnPress(true, eventData);
    if (self) PassToParents(eventData, &IPointerDownHandler::OnPointerDown);
  });
}

// A press begun while interactable is still released when the control no longer is.
void UIEventTrigger::OnPointerUp(PointerEventData& eventData) {
  // pressLive_, _m_iPointerId and _m_bLongPressTriggered are not reset here, because the click
  // after the release still tests them.
  if (!_m_bIsPointerDown || eventData.pointerId != _m_iPointerId) return;
  _m_bIsPointerDown = false;
  _m_bIsMove = false;
  _m_fLongPressTriggerTime = 0;
  const Ref<UIEventTrigger> self(this);
  Guarded("OnPointerUp", [&] {
    _m_dOnPress(false, eventData);
    if (self) PassToParents(eventData, &IPointerUpHandler::OnPointerUp);
  });
}

void UIEventTrigger::OnPointerClick(PointerEventData& eventData) {
  if (!_interactable() || !pressLive_ || eventData.pointerId != _m_iPointerId || _m_bLongPressTriggered) return;
  // The shared frame number is claimed before the handlers run, so a second filtering trigger
  // clicked in the same frame returns here, as does one whose click is raised from inside a
  // handler.
  if (_m_bOneClickPerFrame) {
    if (_g_lastClickFrame == Time::frameCount) return;
    _g_lastClickFrame = Time::frameCount;
  }
  const Ref<UIEventTrigger> self(this);
  Guarded("OnPointerClick", [&] {
    _m_dOnClick(gameObject());
    if (self) PassToParents(eventData, &IPointerClickHandler::OnPointerClick);
  });
}

void UIEventTrigger::OnDrag(PointerEventData& eventData) {
  if (!_m_bIsPointerDown || _m_bIsMove || _m_bLongPressTriggered) return;
  // Distance is measured from the press point, not from the last event. On a 1920 by 1080 screen
  // the limits are 96 and 54, and a move of exactly 96 still counts as holding.
  _m_vTempMovDis = eventData.position - _m_vPressPos;
  if (std::abs(_m_vTempMovDis.x) > float(Screen::width() / 20) ||
      std::abs(_m_vTempMovDis.y) > float(Screen::height() / 20))
    _m_bIsMove = true;
}

void UIEventTrigger::Update() {
  if (!_m_bIsPointerDown || _m_bIsMove || _m_bLongPressTriggered) return;
  if (Time::unscaledTime < _m_fLongPressTriggerTime) return;
  // Set before the callback, so a handler that throws is not called again next frame.
  _m_bLongPressTriggered = true;
  Guarded("OnLongPress", [&] { _m_dOnLongProess(); });
}

// Returns to the idle state; with _m_bIsPointerDown false, a later release, drag or Update does
// nothing.
void UIEventTrigger::OnDisable() {
  pressLive_ = false;
  _m_iPointerId = -1;
  _m_bIsMove = false;
  _m_bIsPointerDown = false;
  _m_bLongPressTriggered = false;
  _m_fLongPressTriggerTime = 0;
}
