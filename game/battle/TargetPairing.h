#pragma once
// TargetPairing: the director's target choice for every enemy-warrior pair of
// a frame, last enemy first and within it last warrior first, making the same
// choices as calling Damage::SetTarget on the enemy with the warrior and then
// on the warrior with the enemy for each pair. Nothing moves during the
// pairing, so it reads each unit's position, range and lock (a living target)
// once into flat lists.
//
// A unit's choice depends only on the other side's units in that order: it
// takes each one within range until it holds a living target. So each side is
// bucketed on a grid of the ground plane, and a unit looks only at the cells
// its range reaches, then offers itself the units found in the same order as
// the pair-by-pair rule would. The lists are kept between frames, so a steady
// frame allocates nothing.

#include <cstdint>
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
  // One side's units bucketed by cell of the ground plane (x, z).
  class Grid {
   public:
    // The units' extent on the ground, for MissesAll; then the buckets.
    void Measure(const std::vector<Entry>& units);
    void Build(const std::vector<Entry>& units, float cellSize);
    // Calls visit(i) for every unit i whose cell the square of radius r
    // around p reaches (a superset of those within r), in no set order.
    template <class Visit>
    void Near(const Vector3& p, float r, Visit&& visit) const;
    // How many cells that square spans.
    [[nodiscard]] double CellsNear(const Vector3& p, float r) const;
    // Whether that square misses every unit (it lies outside their extent).
    [[nodiscard]] bool MissesAll(const Vector3& p, float r) const;

   private:
    struct Slot {
      int x, z;
      std::uint32_t unit;
    };
    [[nodiscard]] int Coordinate(float v) const;
    [[nodiscard]] std::uint32_t Bucket(int x, int z) const;
    float inverseCell_ = 1;
    float minX_ = 0, maxX_ = 0, minZ_ = 0, maxZ_ = 0;  // extent of the units on the ground
    int shift_ = 58;
    std::vector<std::uint32_t> start_;  // bucket b holds slots_[start_[b] .. start_[b + 1])
    std::vector<Slot> slots_;
  };

  template <class Unit>
  static void Collect(const std::vector<Ref<Unit>>& units, std::vector<Entry>& out);
  // A candidate at distance d: SetTarget's take, after which a living target locks.
  static void Offer(Entry& unit, const Entry& candidate, float d);
  // Every unlocked unit of one side offered the other side's units in range.
  void Choose(std::vector<Entry>& side, const std::vector<Entry>& others, Grid& grid);
  // The pair-by-pair loop, for fields the grid cannot hold (a position or a
  // range that is not a finite number).
  void PairAll();
  [[nodiscard]] float CellSize(const std::vector<Entry>& side);

  std::vector<Entry> enemies_;
  std::vector<Entry> warriors_;
  Grid enemyGrid_, warriorGrid_;
  std::vector<float> ranges_;
  std::vector<std::uint32_t> found_;
};
