#pragma once
// UIHpManager: the pool of health bars on the screen canvas. Each unit's Info
// takes a bar; a dying unit gives it back. Free bars are parked off screen,
// deactivated, and reused; bars are never destroyed. The battle director
// steps the bars in use once per frame.

#include <vector>

#include "game/battle/NpcType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

class Camera;
class Damage;
class Health;
class RectTransform;

class UIHpManager : public Behaviour {
 public:
  Ref<GameObject> HpTemplate;      // one bar, with a child "HP" holding the fill image
  std::vector<Ref<Health>> HpList;   // free bars
  std::vector<Ref<Health>> useList;  // bars in use
  Ref<RectTransform> canvasRect;     // the bars' canvas; its size places them
  // Bars are drawn at referenceDepth / distance times their size, within
  // [minScale, maxScale]; a referenceDepth of 0 keeps their size.
  float referenceDepth = 0;
  float minScale = 0.6f;
  float maxScale = 1.3f;
  // With at least this many enemy bars in use, or while the enemies still
  // wait for the squad, enemies at full hit points show none (when the
  // setting kHideFullEnemyBars is on), so a big fight is not a smear of full
  // red bars and the waiting wave does not cover the gates' captions.
  int crowdSize = 10;
  // Played where a unit dies (its bar comes back at 0 hit points); optional.
  Ref<GameObject> deathEffect;
  static constexpr float kDeathEffectSeconds = 1.5f;

  // Setting (Prefs int, 1 = on, the default): hide full enemy bars in a crowd.
  static constexpr const char* kHideFullEnemyBars = "bastion.ui.hideFullEnemyBars";

  // Gives damage a new bar coloured for type (the unit's earlier bar is not taken back).
  void SetHpObj(Damage& damage, NpcType type);
  // Takes a bar back; a bar not in use, or none, changes nothing.
  void recycle(Health* health);
  // Steps every bar in use, last to first.
  void m_Update();

 private:
  [[nodiscard]] bool Crowded() const;
  // The main camera, looked up again only when it stops being one, so a
  // steady frame allocates nothing.
  const Camera* MainCamera();
  Ref<Camera> mainCamera_;
};
