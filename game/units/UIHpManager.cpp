/*
 * Lends health bars to units and updates the ones in use. SetHpObj moves a bar from HpList to
 * useList, cloning the template when none is free, and recycle moves it back. m_Update takes the
 * camera view once and passes it to the bars, with one look for enemies and another for the
 * player's side.
 */
#include "game/units/UIHpManager.h"

#include <algorithm>
#include <string>

#include "game/units/Damage.h"
#include "game/units/Enemy.h"
#include "game/units/Health.h"
#include "platform/camera/Camera.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Instantiate.h"
#include "platform/console/Console.h"
#include "platform/storage/Prefs.h"
#include "platform/ui/RectTransform.h"

namespace {
const Vector3 kParked{1000, 1000, 0};
}  // namespace

void UIHpManager::SetHpObj(Damage& damage, NpcType type) {
  while (!HpList.empty() && !HpList.front()) HpList.erase(HpList.begin());
  if (HpList.empty()) {
    if (!HpTemplate) {
      Console::Error("UIHpManager has no HpTemplate: no health bar for " + damage.gameObject().name());
      return;
    }
    GameObject& clone = Instantiate(*HpTemplate, &transform());
    Health& bar = clone.AddComponent<Health>();
    clone.transform().SetLocalPosition(kParked);
    clone.transform().SetLocalScale(Vector3::one);
    HpList.push_back(bar);
  }
  Ref<Health> h = HpList.front();
  HpList.erase(HpList.begin());
  h->Damage = damage;
  useList.push_back(h);
  // A freshly cloned bar has no fill image until SetHpColor finds it, so this call returns early
  // and the next m_Update places the bar. A reused bar is filled and placed here.
  h->m_update(canvasRect.Get());
  h->gameObject().SetActive(true);
  h->SetHpColor(type);
  damage.health = h;
}

void UIHpManager::recycle(Health* health) {
  if (!health) return;
  auto it = std::find(useList.begin(), useList.end(), health);
  // Stopping here on a second recycle keeps one bar from entering the free list twice and being
  // lent to two units.
  if (it == useList.end()) return;
  Ref<Health> bar = *it;
  useList.erase(it);
  bar->StopFlash();
  // Hit points tell a death from a plain return: living warriors cleared away for a new squad give
  // back their bars without the effect.
  if (const ::Damage* unit = bar->Damage.Get(); unit && deathEffect && !(unit->CurrHp > 0)) {
    GameObject& effect = Instantiate(*deathEffect);
    effect.transform().SetPosition(unit->transform().position());
    Object::Destroy(effect, kDeathEffectSeconds);
  }
  bar->transform().SetLocalPosition(kParked);
  bar->gameObject().SetActive(false);
  HpList.push_back(bar);
}

const Camera* UIHpManager::MainCamera() {
  const Camera* cached = mainCamera_.Get();
  // A camera that was disabled or lost its tag is looked up again, as well as one that was
  // destroyed.
  if (!cached || !cached->isActiveAndEnabled() || !cached->CompareTag("MainCamera")) mainCamera_ = Camera::main();
  return mainCamera_.Get();
}

// Hidden bars count too, so hiding full bars cannot lower the count and make them reappear. With
// crowdSize 10 the tenth enemy bar ends the scan.
bool UIHpManager::Crowded() const {
  int enemies = 0;
  for (const Ref<Health>& bar : useList)
    if (bar && bar->forEnemy() && ++enemies >= crowdSize) return true;
  return false;
}

void UIHpManager::m_Update() {
  const BarView view = BarView::Of(MainCamera(), canvasRect.Get());
  BarLook players{referenceDepth, minScale, maxScale, false};
  BarLook enemies = players;
  static const std::string setting(kHideFullEnemyBars);  // built once: a steady frame allocates nothing
  // Enemies waiting at the spawn point stand behind the gates on screen: their
  // full bars would sit on the gates' captions until the march starts.
  enemies.hideAtFull = (!Enemy::mStart || Crowded()) && Prefs::GetInt(setting, 1) != 0;
  for (auto it = useList.rbegin(); it != useList.rend(); ++it)
    if (Health* bar = it->Get()) bar->m_update(view, bar->forEnemy() ? enemies : players);
}

PLATFORM_COMPONENT(UIHpManager, Behaviour, FIELD(HpTemplate), FIELD(HpList), FIELD(useList), FIELD(canvasRect),
                   FIELD(referenceDepth), FIELD(minScale), FIELD(maxScale), FIELD(crowdSize), FIELD(deathEffect))
