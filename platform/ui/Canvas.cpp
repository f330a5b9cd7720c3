/*
 * Fits root canvases to the screen and finds which canvas an object belongs to. Enabling a canvas
 * registers it with CanvasSystem, which then calls FitScreen on the roots; FitScreen takes the
 * scale from ScaleFor and keeps it in currentScale_. Root status is worked out from the hierarchy
 * on each call, not stored.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ClassRegistry.h"
#include "platform/ui/CanvasSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

RectTransform& Canvas::rectTransform() const { return RectTransform::Of(gameObject()); }

// Above skips disabled canvases, so a canvas whose only canvas ancestors are disabled counts as a
// root.
bool Canvas::isRootCanvas() const {
  Transform* parent = transform().parent();
  return !parent || !Above(parent->gameObject());
}

Canvas& Canvas::rootCanvas() {
  Canvas* root = this;
  while (Transform* parent = root->transform().parent()) {
    Canvas* above = Above(parent->gameObject());
    if (!above) break;
    root = above;
  }
  return *root;
}

float Canvas::ScaleFor(Vector2 screenSize) const {
  // A reference side of zero or less would make the divisions below meaningless, so it falls back
  // to the constant scale.
  if (uiScaleMode == ScaleMode::ConstantPixelSize || referenceResolution.x <= 0 || referenceResolution.y <= 0)
    return scaleFactor > 0 ? scaleFactor : 1.0f;
  const float byWidth = screenSize.x / referenceResolution.x;
  const float byHeight = screenSize.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand: return std::min(byWidth, byHeight);
    case ScreenMatchMode::Shrink: return std::max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight: break;
  }
  // Blended in log space, so that halving one axis weighs like doubling it.
  const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // With a reference of 1080 x 1920 and a screen of 2160 x 960 the axis scales are 2 and 0.5; a
  // match of 0.5 gives 2^(1 * 0.5 - 1 * 0.5) = 1, where a plain average would give 1.25.
  return std::exp2(std::log2(byWidth) * (1 - match) + std::log2(byHeight) * match);
}

void Canvas::FitScreen(Vector2 screenSize) {
  if (!isRootCanvas()) return;
  currentScale_ = ScaleFor(screenSize);
  RectTransform& rect = rectTransform();
  rect.SetAnchorMin(Vector2::zero);
  rect.SetAnchorMax(Vector2::zero);
  rect.SetPivot({0.5f, 0.5f});
  rect.SetSizeDelta(screenSize / currentScale_);
  // Dividing by the parent's world scale cancels it: for a canvas scale of 0.5 under a parent
  // scaled by 2, the local scale is 0.25. A zero parent scale is left out of the division.
  const Vector3 parentScale = rect.parent() ? rect.parent()->lossyScale() : Vector3::one;
  auto divide = [](float a, float b) { return b == 0.0f ? a : a / b; };
  rect.SetLocalScale({divide(currentScale_, parentScale.x), divide(currentScale_, parentScale.y), 1.0f});
  rect.SetRotation(Quaternion::identity);
  rect.SetPosition({screenSize.x * 0.5f, screenSize.y * 0.5f, 0.0f});
}

Canvas* Canvas::Above(const GameObject& gameObject) {
  for (Transform* t = &gameObject.transform(); t; t = t->parent())
    if (auto* canvas = t->gameObject().GetComponent<Canvas>(); canvas && canvas->enabled()) return canvas;
  return nullptr;
}

void Canvas::Awake() { RectTransform::Of(gameObject()); }

void Canvas::OnEnable() {
  Runtime& runtime = Runtime::Current();
  runtime.Service<EventSystem>();
  runtime.Service<CanvasSystem>().Add(*this);
  // Fitted at once, so the rectangle is usable before the next layout pass.
  FitScreen(CanvasSystem::ScreenSize());
}

void Canvas::OnDisable() {
  // Looked up without creating it: with no CanvasSystem there is nothing to leave.
  if (auto* canvases = Runtime::Current().FindService<CanvasSystem>()) canvases->Remove(*this);
}

PLATFORM_COMPONENT(Canvas, Behaviour, FIELD(sortingOrder), FIELD(uiScaleMode), FIELD(referenceResolution),
                   FIELD(screenMatchMode), FIELD(matchWidthOrHeight), FIELD(scaleFactor))
