/*
 * Links a drawn element to its rectangle and canvas, looking both up on each call, so moving it
 * under another canvas needs no update here.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/ClassRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransformUtility.h"

RectTransform& Graphic::rectTransform() const { return RectTransform::Of(gameObject()); }

Canvas* Graphic::canvas() const { return Canvas::Above(gameObject()); }

bool Graphic::Raycast(Vector2 screenPoint) const {
  return RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), screenPoint);
}

// Called for its side effect of adding the RectTransform.
void Graphic::Awake() { RectTransform::Of(gameObject()); }

PLATFORM_COMPONENT(Graphic, Behaviour, FIELD(color), FIELD(raycastTarget))
