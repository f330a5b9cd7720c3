/*
 * Fills and places one unit's health bar, and whitens the unit's meshes for a moment when it is
 * hit. BarView::Of gathers the camera, screen and canvas figures; m_update then sets the fill,
 * handles the flash, shows or hides the images and moves the bar. FollowHits compares hit points
 * with those of the previous update, so flashes start and end only while updates keep coming.
 */
#include "game/units/Health.h"

#include <algorithm>
#include <cmath>

#include "game/units/Damage.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Mathf.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
// A point this close to the camera's plane projects far off screen rather than to infinity.
constexpr float kMinDepth = 1e-6f;
}  // namespace

BarView BarView::Of(const Camera* camera, const RectTransform* canvasRect) {
  BarView view;
  if (!camera || !canvasRect) return view;
  const float aspect = float(Screen::width()) / float(Screen::height());
  // For a perspective camera this is the tangent of half the view angle: 90 degrees gives 1, so at
  // distance 4 the view reaches 4 units up and 4 down.
  const float halfHeight =
      camera->orthographic ? camera->orthographicSize : std::tan(camera->fieldOfView * 0.5f * Mathf::Deg2Rad);
  view.eye = camera->transform().position();
  view.toCamera = Quaternion::Inverse(camera->transform().rotation());
  view.halfExtent = {halfHeight * aspect, halfHeight};
  const Rect size = canvasRect->rect();
  view.canvasSize = {size.width, size.height};
  view.orthographic = camera->orthographic;
  view.valid = true;
  return view;
}

// In perspective, local (1, 0, 4) with halfExtent.x 0.5 on a canvas 1000 wide gives 1 / (0.5 x 4)
// x 0.5 x 1000 = 250, halfway from the centre to the right edge.
Vector2 BarView::ToCanvas(const Vector3& world, float& depth) const {
  const Vector3 local = toCamera * (world - eye);
  depth = local.z;
  float scale = 1;
  if (!orthographic) scale = std::fabs(local.z) < kMinDepth ? (local.z < 0 ? -kMinDepth : kMinDepth) : local.z;
  return {local.x / (halfExtent.x * scale) * 0.5f * canvasSize.x,
          local.y / (halfExtent.y * scale) * 0.5f * canvasSize.y};
}

void Health::m_update(RectTransform* canvasRect) { m_update(BarView::Of(Camera::main(), canvasRect), BarLook{}); }

void Health::m_update(const BarView& view, const BarLook& look) {
  ::Damage* unit = Damage.Get();
  Image* fill = Hp.Get();
  // Without hit points left the update ends here, before the flash timer runs, so a flash still
  // showing at death is ended by StopFlash from outside.
  if (!unit || !(unit->CurrHp > 0) || !fill) return;
  fill->fillAmount = unit->CurrHp / unit->Hp;
  FollowHits(*unit);
  Show(!(look.hideAtFull && unit->CurrHp >= unit->Hp));
  // A unit without an "Hp" child, or a view without camera or canvas, leaves
  // the bar where it is.
  if (!unit->HpUIRoot || !view.valid) return;
  float depth = 0;
  const Vector2 at = view.ToCanvas(unit->HpUIRoot->transform().position(), depth);
  transform().SetLocalPosition({at.x, at.y, 0});
  // With referenceDepth 10 a unit at depth 5 asks for scale 2, which a maxScale of 1.3 cuts to
  // 1.3. A unit at or behind the camera plane takes 1.
  const float scale = look.referenceDepth > 0 && depth > 0
                          ? std::clamp(look.referenceDepth / depth, look.minScale, look.maxScale)
                          : 1.0f;
  if (transform().localScale().x != scale) transform().SetLocalScale({scale, scale, 1});
}

void Health::FollowHits(::Damage& unit) {
  if (&unit != lastUnit_) {  // a bar handed to another unit starts afresh
    StopFlash();
    lastUnit_ = &unit;
    lastHp_ = unit.CurrHp;
  }
  if (unit.CurrHp < lastHp_) {
    // Own colours go back first: a second hit during a flash would otherwise save the whitened
    // colour as the mesh's own.
    StopFlash();
    for (MeshRenderer* mesh : unit.gameObject().GetComponentsInChildren<MeshRenderer>()) {
      tinted_.push_back({Ref<MeshRenderer>(mesh), mesh->color});
      const float alpha = mesh->color.a;
      mesh->color = Color::Lerp(mesh->color, Color::white, kFlashStrength);
      mesh->color.a = alpha;
    }
    flashLeft_ = kFlashSeconds;
  } else if (flashLeft_ > 0 && (flashLeft_ -= Time::deltaTime) <= 0) {
    StopFlash();
  }
  // Healing moves this mark too, so the next loss is measured from the healed value.
  lastHp_ = unit.CurrHp;
}

void Health::StopFlash() {
  // A mesh destroyed during the flash is skipped.
  for (const Tinted& t : tinted_)
    if (t.mesh) t.mesh->color = t.color;
  tinted_.clear();
  flashLeft_ = 0;
}

void Health::Show(bool shown) {
  if (hidden_ == !shown) return;
  hidden_ = !shown;
  if (Image* back = GetComponent<Image>()) back->SetEnabled(shown);
  if (Hp) Hp->SetEnabled(shown);
}

void Health::SetHpColor(NpcType enemy) {
  Transform* child = transform().Find("HP");
  Hp = child ? child->gameObject().GetComponent<Image>() : nullptr;
  enemy_ = enemy != NpcType::player;
  if (Hp) Hp->color = enemy_ ? Color::red : Color::green;
}

Vector2 Health::WorldToUgui(const Vector3& position, const RectTransform* canvasRect) {
  return WorldToUgui(position, canvasRect, Camera::main());
}

Vector2 Health::WorldToUgui(const Vector3& position, const RectTransform* canvasRect, const Camera* camera) {
  if (!camera || !canvasRect) return Vector2::zero;
  const Vector3 screen = camera->WorldToScreenPoint(position);
  const float w = static_cast<float>(Screen::width());
  const float h = static_cast<float>(Screen::height());
  const Rect size = canvasRect->rect();
  // On a screen 1920 wide, x 1440 lies a quarter of the width right of the middle, which is 250 on
  // a canvas 1000 wide.
  return {(screen.x - w / 2) / w * size.width, (screen.y - h / 2) / h * size.height};
}

PLATFORM_COMPONENT(Health, Behaviour, FIELD(Damage), FIELD(Hp))
