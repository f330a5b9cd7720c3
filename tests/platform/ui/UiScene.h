#pragma once
// Builders for interface tests: a root canvas and images placed on it.

#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

struct Placement {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};
  Vector2 anchoredPosition;
};

// A centred element of the default size at an offset from the parent's centre.
inline Placement At(float x, float y) {
  Placement p;
  p.anchoredPosition = {x, y};
  return p;
}

// A centred element of a given size.
inline Placement Sized(float width, float height) {
  Placement p;
  p.sizeDelta = {width, height};
  return p;
}

inline void Place(RectTransform& rect, const Placement& p) {
  rect.SetAnchorMin(p.anchorMin);
  rect.SetAnchorMax(p.anchorMax);
  rect.SetPivot(p.pivot);
  rect.SetSizeDelta(p.sizeDelta);
  rect.SetAnchoredPosition(p.anchoredPosition);
}

inline Canvas& MakeCanvas(const std::string& name = "Canvas") {
  return GameObject::Create(name).AddComponent<Canvas>();
}

// A child element of parent with the given placement.
inline RectTransform& MakeElement(Transform& parent, const std::string& name, const Placement& p = {}) {
  GameObject& go = GameObject::Create(name);
  RectTransform& rect = go.AddComponent<RectTransform>();
  rect.SetParent(&parent, false);
  Place(rect, p);
  return rect;
}

inline Image& MakeImage(Transform& parent, const std::string& name, const Placement& p = {}) {
  RectTransform& rect = MakeElement(parent, name, p);
  return rect.gameObject().AddComponent<Image>();
}
