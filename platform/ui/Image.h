#pragma once
// Image: a sprite (or a plain colour block when it has none) tinted by the
// graphic's colour. A Filled image shows only fillAmount of itself, cut by
// fillMethod from fillOrigin; hit tests use the whole rectangle.

#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

class Image : public Graphic {
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  Ref<Sprite> sprite;
  // Shown instead of sprite while set.
  Ref<Sprite> overrideSprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: the
  // corner or edge the fill starts from, counted 0 bottom, 1 left, 2 top, 3 right.
  int fillOrigin = 0;
  // 0..1; values outside are read as clamped.
  float fillAmount = 1.0f;
  bool fillClockwise = true;

  // The sprite to draw: overrideSprite when set, else sprite (may be empty).
  [[nodiscard]] Sprite* activeSprite() const;
  // fillAmount clamped to 0..1, and 1 for a Simple image.
  [[nodiscard]] float shownFill() const;
};
