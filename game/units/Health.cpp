#include "game/units/Health.h"

#include "game/units/Damage.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

void Health::m_update(RectTransform* canvasRect) { m_update(canvasRect, Camera::main()); }

void Health::m_update(RectTransform* canvasRect, const Camera* camera) {
  ::Damage* unit = Damage.Get();
  Image* fill = Hp.Get();
  if (!unit || !(unit->CurrHp > 0) || !fill) return;
  fill->fillAmount = unit->CurrHp / unit->Hp;
  // A unit without an "Hp" child, or a view without camera or canvas, leaves
  // the bar where it is.
  if (!unit->HpUIRoot || !camera || !canvasRect) return;
  const Vector2 at = WorldToUgui(unit->HpUIRoot->transform().position(), canvasRect, camera);
  transform().SetLocalPosition({at.x, at.y, 0});
}

void Health::SetHpColor(NpcType enemy) {
  Transform* child = transform().Find("HP");
  Hp = child ? child->gameObject().GetComponent<Image>() : nullptr;
  if (Hp) Hp->color = enemy != NpcType::player ? Color::red : Color::green;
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
  return {(screen.x - w / 2) / w * size.width, (screen.y - h / 2) / h * size.height};
}

PLATFORM_COMPONENT(Health, Behaviour, FIELD(Damage), FIELD(Hp))
