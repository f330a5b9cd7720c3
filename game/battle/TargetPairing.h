#pragma once
// TargetPairing: the director's target choice for every enemy-warrior pair of
// a frame, last enemy first and within it last warrior first, making the same
// choices as calling Damage::SetTarget on the enemy with the warrior and then
// on the warrior with the enemy for each pair. Nothing moves during the
// pairing, so it reads each unit's position, range and lock (a living target)
// once into flat lists and tests each pair's distance once. The lists are kept
// between frames, so a steady frame allocates nothing.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

class Damage;
class Enemy;
class GameObject;
class Player;

class TargetPairing {
 public:
  void Pair(const std::vector<Ref<Enemy>>& enemies, const std::vector<Ref<Player>>& players);

 private:
  struct Entry {
    Damage* unit;
    GameObject* object;
    Vector3 position;
    float range;
    bool locked;  // keeps its living target: no range test
  };
  template <class Unit>
  static void Collect(const std::vector<Ref<Unit>>& units, std::vector<Entry>& out);
  // A candidate at distance d: SetTarget's take, after which a living target locks.
  static void Offer(Entry& unit, const Entry& candidate, float d);

  std::vector<Entry> enemies_;
  std::vector<Entry> warriors_;
};
