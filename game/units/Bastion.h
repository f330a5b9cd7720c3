#pragma once
// Bastion: the player's base, the unit the enemies march on and hit. At 0 hit
// points the level is lost; the object stays and is reset in place by Info.

#include "game/units/Damage.h"

class Bastion : public Damage {
 public:
  // Full hit points for the current level and a new (green) health bar.
  void Info() override;
  void Damege_atk(GameObject* attacker, int damage) override;
  void Start() override;
};
