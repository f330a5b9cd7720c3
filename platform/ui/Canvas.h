#pragma once
// Canvas: the root of a screen-space overlay interface. A root canvas (one
// with no canvas above it) covers the screen: its world units are screen
// pixels, its rectangle is the screen divided by its scale, so a layout made
// for the reference resolution fits any window. Interface elements are the
// RectTransforms below it; they are drawn in hierarchy order (parents before
// children, later siblings on top), root canvases by sortingOrder (higher on
// top; equal orders in the order they were enabled). A canvas below another
// only groups elements: its sorting and scaling fields are not used.

#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"

class RectTransform;

class Canvas : public Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
  // How ScaleWithScreenSize picks the scale when the screen's aspect differs
  // from the reference: Expand keeps the whole reference area on screen,
  // Shrink fills the screen with part of it, MatchWidthOrHeight blends the
  // two axes' scales by matchWidthOrHeight (0 width, 1 height).
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

  int sortingOrder = 0;
  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1080.0f, 1920.0f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;
  float matchWidthOrHeight = 0.0f;
  // The scale of ConstantPixelSize.
  float scaleFactor = 1.0f;

  [[nodiscard]] RectTransform& rectTransform() const;
  [[nodiscard]] bool isRootCanvas() const;
  // The root canvas this one belongs to (itself when it is a root).
  [[nodiscard]] Canvas& rootCanvas();
  // Screen pixels per canvas unit for a screen of this size.
  [[nodiscard]] float ScaleFor(Vector2 screenSize) const;
  // Screen pixels per canvas unit as last fitted.
  [[nodiscard]] float currentScale() const { return currentScale_; }
  // Places a root canvas over a screen of this size (done every frame before
  // input and before drawing; call it after changing the fields to see the
  // effect at once).
  void FitScreen(Vector2 screenSize);

  // The nearest enabled canvas on this object or above it, or nullptr.
  static Canvas* Above(const GameObject& gameObject);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  float currentScale_ = 1.0f;
};
