#pragma once
// WarriorManager: the player's squad. It builds the squad in a ring around the
// bastion (one warrior every 0.1 s, on the routine host), adds bonus warriors,
// heals, removes the dead (the level is lost when none is left), steps every
// warrior once per frame, and turns a committed path into walking targets:
// melee warriors on the markers and in chains behind them, ranged warriors in
// rows beyond the path. A plain object owned by the battle director.

#include <vector>

#include "game/battle/EnemyType.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector3.h"

class Player;
class Routine;

class WarriorManager {
 public:
  Ref<GameObject> cube;
  Vector3 _offset;
  std::vector<Ref<Player>> players;  // the squad in creation order; the order decides pairing and assignment
  std::vector<Ref<Player>> mCache;   // deactivated warriors of earlier squads
  std::vector<Vector3> posVec;

  WarriorManager() = default;

  void M_Start();
  void M_Update();
  // A new squad of count warriors (0: the director's playerDogfaceCount), built over frames.
  void CreationWarrior(int count);
  // count bonus warriors of a kind at once, on a short arc beside the bastion.
  void CreationWarrior(MyEnemy::EnemyType playertype, int count);
  // Heals every warrior by Hp and shows the healing effect.
  void Respondhealth(int Hp);
  void RecycleAllWArrior();
  // Takes a dead warrior out; an empty squad loses the level.
  void Remove(Player& player);
  // Stops the squad and builds the next level's.
  void ResetLevelData();
  // Walking targets from a committed path: markers pos, direction nor away from the bastion.
  void Move(const std::vector<Ref<GameObject>>& pos, Vector3 nor, float dis);

 private:
  Routine CreationWarrior_(int count);
  // Whether manager still belongs to a living director. Routines run on a host
  // that outlives scenes, so after a wait the manager itself may be gone: only
  // its address is compared.
  [[nodiscard]] static bool Owned(const WarriorManager* manager);
  void FormRing();
  [[nodiscard]] Player* CloneWarrior(MyEnemy::EnemyType kind);
  void MoveAsBlock(const Vector3& p0);
  void AssignRanged(const std::vector<Player*>& ranged, const std::vector<GameObject*>& markers, const Vector3& L);
};
