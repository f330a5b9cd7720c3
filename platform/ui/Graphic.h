#pragma once
// Graphic: the base of every drawn interface element (Image, Text). It has a
// colour and may be a target of the event system's hit tests. A graphic needs
// a RectTransform and adds one on waking when its object has none.

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
 public:
  Color color = Color::white;
  // Whether the event system's hit tests see this element.
  bool raycastTarget = true;

  [[nodiscard]] RectTransform& rectTransform() const;
  // The nearest enabled canvas above, or nullptr when it is on none.
  [[nodiscard]] Canvas* canvas() const;
  // Whether a screen point (pixels, origin bottom left) lies on the element's
  // rectangle. It ignores raycastTarget and whether the element is enabled.
  [[nodiscard]] virtual bool Raycast(Vector2 screenPoint) const;

  void Awake() override;

 protected:
  Graphic() = default;
};
