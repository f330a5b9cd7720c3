#pragma once
// BroadPhase: finds the pairs of colliders whose bounds overlap without
// testing every pair. Bounds go into a uniform grid hashed into buckets (a
// counting sort, so a step allocates nothing once its buffers have grown);
// only colliders sharing a bucket are compared. Colliders much larger than
// the cells (a ground plane) are kept apart and compared with all.

#include <cstdint>
#include <vector>

#include "platform/physics/PairFilter.h"
#include "platform/physics/WorldShape.h"

struct ProxyPair {
  std::uint32_t a;  // a < b
  std::uint32_t b;
};

class BroadPhase {
 public:
  // Appends every accepted pair with overlapping bounds to out, each at least
  // once (rarely twice: callers remove repeats).
  void FindPairs(const std::vector<Aabb>& bounds, const PairFilter& filter, std::vector<ProxyPair>& out);

 private:
  struct CellRange {
    int lo[3];
    int hi[3];
  };
  // A collider's bounds in one bucket, copied there so that comparing the
  // bucket's colliders reads consecutive memory.
  struct Entry {
    Aabb bounds;
    std::uint32_t proxy;
  };
  void ChooseCellSize(const std::vector<Aabb>& bounds);
  [[nodiscard]] int CellCoordinate(float v) const;
  [[nodiscard]] CellRange CellsOf(const Aabb& box) const;
  [[nodiscard]] std::uint32_t Bucket(int x, int y, int z) const;
  void FillBuckets(const std::vector<Aabb>& bounds);
  void PairsInBuckets(const PairFilter& filter, std::vector<ProxyPair>& out) const;
  void PairsWithLarge(const std::vector<Aabb>& bounds, const PairFilter& filter, std::vector<ProxyPair>& out) const;

  float inverseCellSize_ = 1.0f;
  int bucketShift_ = 58;
  std::vector<float> extents_;
  std::vector<std::uint32_t> entryBucket_, entryProxy_;
  std::vector<std::uint32_t> bucketStart_;  // bucket b holds sorted_[bucketStart_[b] .. bucketStart_[b + 1])
  std::vector<Entry> sorted_;
  std::vector<std::uint32_t> large_;
  std::vector<std::uint8_t> isLarge_;
};
