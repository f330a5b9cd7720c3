#pragma once
// PlayerTest: a warrior for test scenes. It walks and fights like Player, but
// its walking step only moves (no arrival, no march, no camera), and at 0 hit
// points it just dies, outside any squad.

#include "game/units/PlayerBase.h"

class PlayerTest : public PlayerBase {
 public:
  void Move() override;

 protected:
  void OnKilled() override { Dead(); }
};
