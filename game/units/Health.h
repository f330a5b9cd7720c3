#pragma once
// Health: one health bar on the screen canvas, following the "Hp" child of the
// unit it shows and filled with the unit's share of hit points left.

#include "game/battle/NpcType.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

class Camera;
class Damage;
class Image;
class RectTransform;

class Health : public Behaviour {
 public:
  Ref<::Damage> Damage;  // the unit shown, or none
  Ref<Image> Hp;         // the fill image, the bar's child "HP"

  // Fills and places the bar; a dead or vanished unit leaves it as it is.
  void m_update(RectTransform* canvasRect);
  // The same with the main camera already looked up (the manager does it once a frame).
  void m_update(RectTransform* canvasRect, const Camera* camera);
  // Red for enemies, green for the player's side.
  void SetHpColor(NpcType enemy);

  // The canvas position of a world point, relative to the canvas centre, in
  // canvas units; zero when there is no main camera or canvas.
  [[nodiscard]] static Vector2 WorldToUgui(const Vector3& position, const RectTransform* canvasRect);
  [[nodiscard]] static Vector2 WorldToUgui(const Vector3& position, const RectTransform* canvasRect,
                                           const Camera* camera);
};
