#pragma once
// Health: one health bar on the screen canvas, following the "Hp" child of the
// unit it shows and filled with the unit's share of hit points left.

#include "game/battle/NpcType.h"
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

class Camera;
class Damage;
class Image;
class MeshRenderer;
class RectTransform;

// What placing bars on the canvas needs from the camera, the screen and the
// canvas, taken once per frame so that each bar costs one rotation and a
// divide: no service look-ups, no projection rebuilt per bar.
struct BarView {
  Vector3 eye;
  Quaternion toCamera;  // world to camera axes
  Vector2 halfExtent;   // half the view at distance 1 (or in world units, orthographic)
  Vector2 canvasSize;
  bool orthographic = false;
  bool valid = false;

  [[nodiscard]] static BarView Of(const Camera* camera, const RectTransform* canvasRect);
  // The canvas position of a world point, relative to the canvas centre; its
  // distance along the view in depth.
  [[nodiscard]] Vector2 ToCanvas(const Vector3& world, float& depth) const;
};

// How the manager wants bars drawn this frame, beside where.
struct BarLook {
  // Bars scale by referenceDepth / the unit's distance along the view, within
  // [minScale, maxScale], so near units get larger bars than a far crowd;
  // 0 keeps the template's size.
  float referenceDepth = 0;
  float minScale = 1, maxScale = 1;
  bool hideAtFull = false;  // a unit at full hit points shows no bar
};

// A bar also flashes its unit's meshes toward white for kFlashSeconds each
// time the unit loses hit points, so a hit is seen on the unit itself.
class Health : public Behaviour {
 public:
  static constexpr float kFlashSeconds = 0.12f;
  static constexpr float kFlashStrength = 0.7f;  // share of white at the flash's height

  Ref<::Damage> Damage;  // the unit shown, or none
  Ref<Image> Hp;         // the fill image, the bar's child "HP"

  // Fills and places the bar; a dead or vanished unit leaves it as it is.
  void m_update(RectTransform* canvasRect);
  // The same with the frame's view already taken (the manager does it once a frame).
  void m_update(const BarView& view, const BarLook& look);
  // Red for enemies, green for the player's side.
  void SetHpColor(NpcType enemy);
  // Puts the flashed meshes back in their own colours.
  void StopFlash();
  // Whether the bar is red (the unit is an enemy).
  [[nodiscard]] bool forEnemy() const { return enemy_; }

  // The canvas position of a world point, relative to the canvas centre, in
  // canvas units; zero when there is no main camera or canvas.
  [[nodiscard]] static Vector2 WorldToUgui(const Vector3& position, const RectTransform* canvasRect);
  [[nodiscard]] static Vector2 WorldToUgui(const Vector3& position, const RectTransform* canvasRect,
                                           const Camera* camera);

 private:
  struct Tinted {
    Ref<MeshRenderer> mesh;
    Color color;  // its own colour
  };
  void Show(bool shown);
  void FollowHits(::Damage& unit);
  std::vector<Tinted> tinted_;  // keeps its capacity: later flashes allocate nothing
  const ::Damage* lastUnit_ = nullptr;
  float lastHp_ = 0;
  float flashLeft_ = 0;
  bool enemy_ = false;
  bool hidden_ = false;
};
