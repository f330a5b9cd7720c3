#pragma once
// Game::RoratePlatfomTrap: a spinning platform trap, turning about mRotateAxis
// (local space) by mRotateSpeed degrees per second of game time.

#include "game/props/Trap.h"
#include "platform/math/Vector3.h"

namespace Game {

class RoratePlatfomTrap : public Trap {
 public:
  Vector3 mRotateAxis;
  float mRotateSpeed = 0;  // degrees per second

  void Update() override;
};

}  // namespace Game
