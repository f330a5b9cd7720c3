/*
 * Walks a warrior to its target, records its arrival and takes it out of the squad at death. Move
 * calls Arrive inside the arrival radius, and OnNavigationLost does so for a target lost on the
 * way.
 */
#include "game/units/Player.h"

#include "game/battle/PlayerManager.h"
#include "game/ui/CameraFollow.h"
#include "game/units/Enemy.h"
#include "game/units/WarriorManager.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Time.h"

void Player::Move() {
  const Vector3 own = transform().position();
  const Vector3 goal = NavigationPos->transform().position();
  // MoveDir must be above 0 for an arrival, since even distance 0 passes a test against 0.
  if (Vector3::Distance(goal, own) >= MoveDir) {
    transform().SetPosition(own + Vector3::Normalize(goal - own) * (Time::deltaTime * speed));
    SetRunning(true);
    return;
  }
  Arrive();
}

void Player::Arrive() {
  SetRunning(false);
  mArriveTarget = true;
  PlayerManager* director = PlayerManager::_Instantiate.Get();
  if (!director || !director->WarriorManager_) return;
  for (const Ref<Player>& warrior : director->WarriorManager_->players) {
    // An empty entry counts as not arrived and holds the march back.
    if (!warrior || !warrior->mArriveTarget) {
      Enemy::mStart = false;
      return;
    }
    Enemy::mStart = true;
    if (CameraFollow* camera = director->mCameraFollow.Get()) {
      camera->mTime = 0;
      camera->mLerp = true;
    }
  }
}

void Player::OnNavigationLost() {
  if (mArriveTarget) return;
  Arrive();
}

void Player::OnKilled() {
  // Leaving the squad comes before Dead, so the defeat check sees the list without this warrior.
  if (PlayerManager* director = PlayerManager::_Instantiate.Get(); director && director->WarriorManager_)
    director->WarriorManager_->Remove(*this);
  Dead();
}

PLATFORM_COMPONENT(Player, PlayerBase, FIELD(mArriveTarget))
