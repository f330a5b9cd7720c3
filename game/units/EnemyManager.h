#pragma once
// EnemyManager: spawns the waves (and the groups gates add) in rings at a
// start point, removes enemies gates take away, steps every enemy once per
// frame, and books each kill: gold, kill bar, and the next wave once the list
// runs empty. A plain object owned by the battle director.

#include <vector>

#include "game/battle/EnemyType.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

class Enemy;

class EnemyManager {
 public:
  std::vector<Ref<Enemy>> enemies;  // the living enemies, in spawn order
  float spacing = 3;                // radius step of the rings
  int killCount = 0;                // kills in the current level
  int gateSpawned = 0;              // enemies gates have added, over the whole run
  static inline Vector3 mStartPos;  // the wave start point

  EnemyManager() = default;

  void M_Start();
  void M_Update();
  // A wave of count enemies of a kind in rings at mStartPos.
  void CreateEnemy(int count, MyEnemy::EnemyType npcType);
  void CreationEnemy(int count, MyEnemy::EnemyType npcType) { CreateEnemy(count, npcType); }
  // A gate's group near startPos; its enemies count as having passed a gate.
  void CreateEnemy(int count, Vector3 startPos, MyEnemy::EnemyType npcType);
  // Kills up to count enemies nearest to pos, one blow of 10000 each.
  void DecreaseEnemy(int count, Vector3 pos);
  // Books a kill once; the last kill of a wave opens the next.
  void RemoveNpc(Enemy& enemy);

  // Position of enemy i of a ring formation around start (i = 0 at start).
  // Rings hold 4, 8, 16 ... at radius spacing x ring, slot 0 away from the origin.
  class RingLayout {
   public:
    RingLayout(Vector3 start, float spacing) : start_(start), spacing_(spacing) {}
    // The next position, and the ring it lies on.
    Vector3 Next(int& ring);

   private:
    Vector3 start_;
    float spacing_;
    int i_ = 0, ring_ = 0, index_ = 0, size_ = 0;
    float angle_ = 0;
  };

 private:
  void Spawn(int count, Vector3 start, MyEnemy::EnemyType npcType, bool fromDoor);
};
