/*
 * Keeps the enabled canvases in the order they were enabled and derives the sorted root list from
 * them on each request. UpdateLayout runs from the render hook and also from the event system
 * before its hit tests, so both work on a fitted layout. ForEachGraphic numbers the graphics in
 * one sequence across all roots.
 */
#include "platform/ui/CanvasSystem.h"

#include <algorithm>

#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/core/FrameHooks.h"

namespace {

// Before the renderer's hooks, so that it draws the fitted layout.

void VisitGraphics(GameObject& go, Canvas& root, int& drawIndex,
                   const std::function<void(Graphic&, Canvas&, int)>& visit) {
  // An inactive object hides its whole subtree, while a disabled graphic is skipped alone and its
  // children are still visited. Skipped graphics use up no draw index.
  if (!go.activeInHierarchy()) return;
  for (const auto& component : go.components())
    if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->enabled())
      visit(*graphic, root, drawIndex++);
  for (Transform* child : go.transform().children()) VisitGraphics(child->gameObject(), root, drawIndex, visit);
}

}  // namespace

CanvasSystem::CanvasSystem(Runtime& runtime) : runtime_(runtime) {
  renderHook_ = runtime_.AddFrameHook(FrameStage::Render, [this](float) { UpdateLayout(); }, FrameHookOrder::kCanvasLayout);
}

CanvasSystem::~CanvasSystem() { runtime_.RemoveFrameHook(renderHook_); }

void CanvasSystem::Add(Canvas& canvas) {
  // Removing first prevents duplicates and puts a canvas that is enabled again at the end, which
  // is its place among equal sorting orders.
  Remove(canvas);
  canvases_.emplace_back(canvas);
}

void CanvasSystem::Remove(Canvas& canvas) {
  // Also sweeps out references to canvases that no longer exist.
  std::erase_if(canvases_, [&](const Ref<Canvas>& ref) { return !ref || ref.Get() == &canvas; });
}

std::vector<Canvas*> CanvasSystem::RootCanvases() const {
  std::vector<Canvas*> roots;
  for (const Ref<Canvas>& ref : canvases_)
    if (Canvas* canvas = ref.Get(); canvas && canvas->isActiveAndEnabled() && canvas->isRootCanvas())
      roots.push_back(canvas);
  // The sort must be stable to keep the enabling order among equal values: orders 1, 0, 1 for A,
  // B, C give B, A, C.
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

void CanvasSystem::UpdateLayout() {
  const Vector2 screen = ScreenSize();
  for (Canvas* canvas : RootCanvases()) {
    // The root is fitted before its children are synced, since their layout depends on its
    // rectangle.
    canvas->FitScreen(screen);
    canvas->rectTransform().SyncLayoutInChildren();
  }
}

void CanvasSystem::ForEachGraphic(const std::function<void(Graphic&, Canvas&, int)>& visit) const {
  int drawIndex = 0;
  for (Canvas* root : RootCanvases()) VisitGraphics(root->gameObject(), *root, drawIndex, visit);
}

Vector2 CanvasSystem::ScreenSize() { return {float(Screen::width()), float(Screen::height())}; }
