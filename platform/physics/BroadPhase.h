#pragma once
// BroadPhase: finds the pairs of colliders whose bounds overlap without
// testing every pair, and without redoing the work each step. Each collider
// is filed in a uniform grid (hashed into buckets) under an enlarged box, and
// the pairs whose enlarged boxes overlap are kept between steps. A collider is
// filed again only once its bounds leave its enlarged box, so a step mostly
// checks that the bounds still fit and tests the kept pairs. Colliders much
// larger than the cells (a ground plane) are kept apart and compared with all.
// The cells are sized to the median collider when the grid is set up, and
// again whenever the number of colliders has doubled or halved since.
//
// Colliders are known by their index in the bounds: when a collider leaves,
// another may take its index (the last one, moved into the gap). That needs no
// notice, as everything kept is about the boxes at each index.

#include <cstdint>
#include <vector>

#include "platform/physics/BucketTable.h"
#include "platform/physics/PairFilter.h"
#include "platform/physics/WorldShape.h"

struct ProxyPair {
  std::uint32_t a;  // a < b
  std::uint32_t b;
};

class BroadPhase {
 public:
  // Appends every accepted pair with overlapping bounds to out, once each.
  void FindPairs(const std::vector<Aabb>& bounds, const PairFilter& filter, std::vector<ProxyPair>& out);

 private:
  struct CellRange {
    int lo[3];
    int hi[3];
  };
  enum class Filed : std::uint8_t { No, InGrid, Large };

  void Rebuild(const std::vector<Aabb>& bounds);
  void ChooseCellSize(const std::vector<Aabb>& bounds);
  void Refile(const std::vector<Aabb>& bounds);
  // The enlarged box of bounds `box`, which were `last` a step before.
  [[nodiscard]] Aabb Enlarged(const Aabb& box, const Aabb& last) const;
  // A filed collider's bounds of the step before (box for others).
  [[nodiscard]] Aabb LastBounds(std::uint32_t proxy, const Aabb& box) const;
  [[nodiscard]] static bool IsLarge(const CellRange& r);
  void ReadAhead(std::uint32_t proxy, const Aabb& box) const;
  void File(std::uint32_t proxy, const Aabb& box, const Aabb& last);
  void Unfile(std::uint32_t proxy);
  [[nodiscard]] int CellCoordinate(float v) const;
  [[nodiscard]] CellRange CellsOf(const Aabb& box) const;
  [[nodiscard]] std::uint32_t Bucket(int x, int y, int z) const;
  template <class Visit>
  void ForEachBucket(const CellRange& r, Visit visit) const;
  void TestKeptPairs(const PairFilter& filter, std::vector<ProxyPair>& out);
  void PairsWithLarge(const std::vector<Aabb>& bounds, const PairFilter& filter, std::vector<ProxyPair>& out) const;

  float cellSize_ = 1.0f;
  float inverseCellSize_ = 1.0f;
  int bucketShift_ = 58;
  std::size_t builtFor_ = 0;  // colliders when the grid was last sized
  std::vector<float> extents_;
  // Per collider: where it is filed, its bounds beside its enlarged box (read
  // together when testing a pair) and the cells it covers.
  struct Boxes {
    Aabb bounds;
    Aabb fat;
  };
  std::vector<Filed> filed_;
  std::vector<Boxes> boxes_;
  std::vector<CellRange> cells_;
  BucketTable buckets_;
  std::vector<std::uint32_t> large_;
  std::vector<std::uint32_t> moved_;  // colliders to file again this step
  // Pairs of filed colliders whose enlarged boxes overlap, as (a << 32 | b)
  // with a < b, sorted; fresh_ holds those found this step.
  std::vector<std::uint64_t> pairs_, fresh_, kept_;
};
