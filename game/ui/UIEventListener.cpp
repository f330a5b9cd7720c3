/*
 * Forwards pointer events to subscriber lists through Raise, which skips an empty list. GET reuses
 * a listener already on the object, so its callers share the same lists.
 */
#include "game/ui/UIEventListener.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"

PLATFORM_COMPONENT(UIEventListener, Behaviour)

UIEventListener& UIEventListener::GET(GameObject& gb) {
  if (auto* listener = gb.GetComponent<UIEventListener>()) return *listener;
  return gb.AddComponent<UIEventListener>();
}

void UIEventListener::DesOnClickEvent() { OnClick.Clear(); }

void UIEventListener::Raise(const UIEventProxy& event) {
  if (event) event(gameObject());
}

void UIEventListener::OnPointerClick(PointerEventData&) {
  // Taken before raising because a click handler may destroy the object; OnAnyClick is then
  // skipped.
  const Ref<GameObject> self(gameObject());
  Raise(OnClick);
  if (self) Raise(OnAnyClick);
}
void UIEventListener::OnPointerEnter(PointerEventData&) { Raise(OnEnter); }
void UIEventListener::OnPointerExit(PointerEventData&) { Raise(OnExit); }
void UIEventListener::OnPointerDown(PointerEventData&) { Raise(OnDown); }
void UIEventListener::OnPointerUp(PointerEventData&) { Raise(OnUp); }
