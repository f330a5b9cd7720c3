#pragma once
// Door: a gate across the enemies' route. An enemy that runs into its trigger
// volume changes the number of enemies on the field: the door adds enemies at
// the crossing point, kills the ones nearest to it, or scales the whole enemy
// count. Each wave enemy sets off only the first door it runs through (its
// mTriggerDoor), and enemies a door creates never set one off. Warriors and
// anything else not tagged "Enemy" pass without effect.

#include <cstdint>

#include "game/battle/EnemyType.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

class EnemyManager;

class Door : public Behaviour {
 public:
  enum class DoorType : std::int32_t {
    Add = 0,       // add floor(mCount) enemies at the crossing point
    Decrease = 1,  // kill the floor(mCount) enemies nearest to it
    Multiple = 2,  // scale the number of live enemies by mCount
  };

  DoorType mDoorType = DoorType::Add;
  float mCount = 5;  // how many to add or remove, or the factor of Multiple

  void OnTriggerEnter(Collider& other) override;

  // Enemies all gates have added and killed since the program started (the
  // autoplay reports them per level).
  static inline int enemiesAdded = 0;
  static inline int enemiesRemoved = 0;

 private:
  // The door's effect for an enemy crossing at point.
  void Apply(const Vector3& point) const;
  void ApplyTo(EnemyManager& manager, const Vector3& point, MyEnemy::EnemyType kind) const;
};
