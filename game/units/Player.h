#pragma once
// Player: one warrior of the squad. It walks to the target object the squad
// manager gives it, strikes (or throws at) the enemy the director paired it
// with, and leaves the squad when it dies. When every warrior of the squad has
// arrived once, the enemies march and the camera glides to battle.

#include "game/units/PlayerBase.h"

class Player : public PlayerBase {
 public:
  bool mArriveTarget = false;  // reached a walking target once; never cleared

  void Move() override;

 protected:
  // A target destroyed before arrival counts as arrived where the warrior stands,
  // so the enemies still march.
  void OnNavigationLost() override;
  void OnKilled() override;

 private:
  // Arrival: stops, and starts the march once every warrior has arrived.
  void Arrive();
};
