#pragma once
// A battle on test content whose units have bodies: enemies (tag "Enemy") and
// warriors (tag "Player") carry a capsule collider on a kinematic rigid body,
// so gates and traps see them through real trigger contacts. Props are built
// in code on the "Ignore Raycast" layer, as the templates place them.

#include <string>

#include "game/props/Door.h"
#include "tests/game/battle/BattleFixture.h"

class PropsTest : public BattleTest {
 protected:
  PropsTest();

  // Plays level 1 with one batch holding one wave of `count` enemies and `players` warriors.
  void StartWave(int count, int players = 0);
  // A static trigger box on the "Ignore Raycast" layer, 4 wide, 2 tall and 1 deep.
  GameObject& TriggerBox(const std::string& name, Vector3 at);
  // A gate of a type and number.
  Door& Gate(Door::DoorType type, float count, Vector3 at);
  // Puts a unit into a volume and runs the frames in which the physics step sees it.
  void MoveInto(Component& unit, const GameObject& volume);
  // Gives an enemy this many full and current hit points.
  static void Toughen(Enemy& enemy, float hp);
  // Enemies in the list that a gate created (or that have passed one).
  [[nodiscard]] int CountMarked() const;
};
