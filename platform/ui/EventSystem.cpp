/*
 * Hit-tests the pointer once per frame and turns the result into hover, press, release and drag
 * events. Process refreshes the layout, updates pointer_, then runs UpdateHover, Press, Release
 * and Drag in that order. These share pointer_, which carries the hovered chain and the pressed
 * and dragged objects from one frame to the next. Handlers may destroy objects, so targets are
 * mostly held as Ref and looked up again before use.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/InputService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Graphic.h"
#include "platform/core/FrameHooks.h"

namespace {

GameObject* ParentOf(const GameObject& go) {
  Transform* parent = go.transform().parent();
  return parent ? &parent->gameObject() : nullptr;
}

// The lowest object that is a or above a and also b or above b.
GameObject* CommonRoot(GameObject* a, GameObject* b) {
  for (GameObject* x = a; x; x = ParentOf(*x))
    for (GameObject* y = b; y; y = ParentOf(*y))
      if (x == y) return x;
  return nullptr;
}

}  // namespace

EventSystem::EventSystem(Runtime& runtime) : runtime_(runtime) {
  hook_ = runtime_.AddFrameHook(FrameStage::Input, [this](float) { Process(); }, FrameHookOrder::kUiEvents);
}

EventSystem::~EventSystem() { runtime_.RemoveFrameHook(hook_); }

EventSystem* EventSystem::current() {
  // Checked first because Runtime::Current is only asked for when a runtime exists.
  return Runtime::Exists() ? &Runtime::Current().Service<EventSystem>() : nullptr;
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPosition) const {
  // A separate probe leaves the live pointer's state untouched.
  PointerEventData probe;
  probe.position = screenPosition;
  std::vector<RaycastResult> results;
  RaycastAll(probe, results);
  return results;
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const {
  // Cleared before the early return, so a reused list never keeps hits from an earlier call.
  results.clear();
  const auto* canvases = runtime_.FindService<CanvasSystem>();
  if (!canvases) return;
  canvases->ForEachGraphic([&](Graphic& graphic, Canvas& root, int drawIndex) {
    if (!graphic.raycastTarget || !graphic.Raycast(eventData.position)) return;
    results.push_back({Ref<GameObject>(graphic.gameObject()), Ref<Graphic>(graphic), root.sortingOrder,
                       drawIndex, eventData.position});
  });
  // The walk goes back to front; reversing puts the top-most hit first, where Process takes it
  // with front().
  std::reverse(results.begin(), results.end());
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
  // Answers from the raycast stored by the last Process, without a new hit test.
  return pointerId == pointer_.pointerId && pointer_.pointerCurrentRaycast.isValid();
}

void EventSystem::Process() {
  if (auto* canvases = runtime_.FindService<CanvasSystem>()) canvases->UpdateLayout();
  // Until the first pointer event the pointer is nowhere.
  const InputService* input = runtime_.FindService<InputService>();
  if (!input) return;
  const InputService::State& state = input->state();
  const Vector2 position = state.position;
  // The first pass has no earlier position to compare with, so it reports no movement instead of a
  // jump from the initial value.
  pointer_.delta = tracking_ ? position - pointer_.position : Vector2::zero;
  pointer_.position = position;
  tracking_ = true;

  RaycastAll(pointer_, hits_);
  pointer_.pointerCurrentRaycast = hits_.empty() ? RaycastResult{} : hits_.front();
  const Ref<GameObject> over = pointer_.pointerCurrentRaycast.gameObject;

  UpdateHover(over.Get());
  // A press and a release in the same frame are both handled, press first, so a quick tap still
  // clicks. Drag comes last, when Release has already cleared pointerDrag.
  if (state.buttonDown[0]) Press(over);
  if (state.buttonUp[0]) Release(over);
  if (state.button[0]) Drag();
}

// Moves the hover from the old element to the new one. An object counts as hovered together with
// its ancestors, so going from one button to its sibling sends exit and enter to the buttons but
// nothing to their shared panel.
void EventSystem::UpdateHover(GameObject* over) {
  PointerEventData& p = pointer_;
  GameObject* entered = p.pointerEnter.Get();
  if (!over || !entered) {
    // Leaving everything (or the entered element is gone): exit all.
    const std::vector<Ref<GameObject>> leaving = std::move(p.hovered);
    p.hovered.clear();
    for (const Ref<GameObject>& go : leaving)
      ExecuteEvents::Execute<IPointerExitHandler>(go.Get(), p, &IPointerExitHandler::OnPointerExit);
    // If the old element was destroyed while another is under the pointer, the code goes on with
    // no old chain, so the new element and all its ancestors are entered.
    entered = nullptr;
    if (!over) {
      p.pointerEnter.Reset();
      return;
    }
  }
  if (entered == over) return;
  // Only the parts of the two chains below their common root change.
  const Ref<GameObject> common(CommonRoot(entered, over));
  std::vector<Ref<GameObject>> leaving;
  // Both chains are collected before any handler runs, from the innermost object up, so handlers
  // that change the hierarchy do not disturb the walk.
  for (GameObject* go = entered; go && go != common.Get(); go = ParentOf(*go)) leaving.emplace_back(*go);
  std::vector<Ref<GameObject>> entering;
  for (GameObject* go = over; go && go != common.Get(); go = ParentOf(*go)) entering.emplace_back(*go);
  for (const Ref<GameObject>& go : leaving) {
    // Taken out of hovered before its exit event, so the handler sees a list without it.
    std::erase_if(p.hovered, [&](const Ref<GameObject>& h) { return !h || h == go; });
    ExecuteEvents::Execute<IPointerExitHandler>(go.Get(), p, &IPointerExitHandler::OnPointerExit);
  }
  p.pointerEnter = Ref<GameObject>(over);
  for (const Ref<GameObject>& go : entering) {
    // An exit or enter handler may have destroyed this object in the meantime.
    if (!go) continue;
    p.hovered.push_back(go);
    ExecuteEvents::Execute<IPointerEnterHandler>(go.Get(), p, &IPointerEnterHandler::OnPointerEnter);
  }
}

void EventSystem::Press(const Ref<GameObject>& over) {
  PointerEventData& p = pointer_;
  p.eligibleForClick = true;
  // Movement up to the press does not count towards a drag.
  p.delta = Vector2::zero;
  p.dragging = false;
  // Set before the down event is sent, so a down handler can clear it to make the drag start at
  // the first movement.
  p.useDragThreshold = true;
  p.pressPosition = p.position;
  p.pointerPressRaycast = p.pointerCurrentRaycast;

  GameObject* pressed =
      ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(over.Get(), p, &IPointerDownHandler::OnPointerDown);
  // An element that handles clicks but not presses still takes the press.
  if (!pressed) pressed = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.Get());

  p.pointerPress = Ref<GameObject>(pressed);
  p.rawPointerPress = over;
  // The drag target is found separately from the press: pressing a button inside a draggable list
  // can give the button as pointerPress and the list as pointerDrag.
  p.pointerDrag = Ref<GameObject>(ExecuteEvents::GetEventHandler<IDragHandler>(over.Get()));
}

void EventSystem::Release(const Ref<GameObject>& over) {
  PointerEventData& p = pointer_;
  // Goes to the pressed object even when the pointer is now elsewhere. If Drag has already
  // released the press, pointerPress is empty and no second up is sent.
  ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.Get(), p, &IPointerUpHandler::OnPointerUp);
  // Looked up from the element now under the pointer. Pressing a button's label and releasing on
  // its background still clicks, as both lead up to the same button.
  GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over.Get());
  if (p.pointerPress && p.pointerPress == clickHandler && p.eligibleForClick)
    ExecuteEvents::Execute<IPointerClickHandler>(p.pointerPress.Get(), p, &IPointerClickHandler::OnPointerClick);
  if (p.pointerDrag && p.dragging)
    ExecuteEvents::Execute<IEndDragHandler>(p.pointerDrag.Get(), p, &IEndDragHandler::OnEndDrag);
  // Cleared only after the events, so their handlers can still read the press and drag state.
  p.eligibleForClick = false;
  p.pointerPress.Reset();
  p.rawPointerPress.Reset();
  p.pointerDrag.Reset();
  p.dragging = false;
}

void EventSystem::Drag() {
  PointerEventData& p = pointer_;
  if (!p.pointerDrag || !p.IsPointerMoving()) return;
  if (!p.dragging) {
    const float threshold = float(pixelDragThreshold);
    // Compares squares to avoid a root. The distance runs straight from the press point: with a
    // threshold of 10, an offset of (6, 8) gives 100 and starts the drag, while (7, 7) gives 98
    // and does not.
    const bool far = (p.position - p.pressPosition).sqrMagnitude() >= threshold * threshold;
    if (p.useDragThreshold && !far) return;
    ExecuteEvents::Execute<IBeginDragHandler>(p.pointerDrag.Get(), p, &IBeginDragHandler::OnBeginDrag);
    p.dragging = true;
  }
  // When the drag belongs to another object, the pressed one gets its up event now and loses the
  // click. When both are the same object, the press stays and a release over it can still click.
  if (p.pointerPress && p.pointerPress != p.pointerDrag) {
    ExecuteEvents::Execute<IPointerUpHandler>(p.pointerPress.Get(), p, &IPointerUpHandler::OnPointerUp);
    p.eligibleForClick = false;
    p.pointerPress.Reset();
    p.rawPointerPress.Reset();
  }
  // Read again because the handlers above may have destroyed the target. The frame that begins a
  // drag also sends its first drag event.
  if (GameObject* target = p.pointerDrag.Get())
    ExecuteEvents::Execute<IDragHandler>(target, p, &IDragHandler::OnDrag);
}
