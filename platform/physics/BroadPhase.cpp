#include "platform/physics/BroadPhase.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// A collider covering more cells than this is compared with all others instead.
constexpr int kMaxCellsPerProxy = 27;
// Cell coordinates are clamped so that far-off (or huge) bounds stay integers.
constexpr float kMaxCell = 1 << 20;

int CellCoordinate(float v, float cellSize) {
  return static_cast<int>(std::clamp(std::floor(v / cellSize), -kMaxCell, kMaxCell));
}

float MaxExtent(const Aabb& box) {
  return std::max({box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z});
}

}  // namespace

void BroadPhase::ChooseCellSize(const std::vector<Aabb>& bounds) {
  // Twice the median size: most colliders then cover one or two cells per axis.
  extents_.clear();
  for (const Aabb& box : bounds)
    if (box.finite()) extents_.push_back(MaxExtent(box));
  if (extents_.empty()) return;
  auto middle = extents_.begin() + std::ptrdiff_t(extents_.size() / 2);
  std::nth_element(extents_.begin(), middle, extents_.end());
  cellSize_ = std::clamp(*middle * 2.0f, 0.01f, 1e4f);
}

BroadPhase::CellRange BroadPhase::CellsOf(const Aabb& box) const {
  return {{CellCoordinate(box.min.x, cellSize_), CellCoordinate(box.min.y, cellSize_),
           CellCoordinate(box.min.z, cellSize_)},
          {CellCoordinate(box.max.x, cellSize_), CellCoordinate(box.max.y, cellSize_),
           CellCoordinate(box.max.z, cellSize_)}};
}

std::uint32_t BroadPhase::Bucket(int x, int y, int z) const {
  return (std::uint32_t(x) * 73856093u) ^ (std::uint32_t(y) * 19349663u) ^ (std::uint32_t(z) * 83492791u);
}

void BroadPhase::FillBuckets(const std::vector<Aabb>& bounds) {
  entryBucket_.clear();
  entryProxy_.clear();
  large_.clear();
  isLarge_.assign(bounds.size(), 0);
  for (std::uint32_t i = 0; i < bounds.size(); ++i) {
    if (!bounds[i].finite()) continue;
    const CellRange r = CellsOf(bounds[i]);
    const double cells = double(r.hi[0] - r.lo[0] + 1) * double(r.hi[1] - r.lo[1] + 1) * double(r.hi[2] - r.lo[2] + 1);
    if (cells > kMaxCellsPerProxy) {
      large_.push_back(i);
      isLarge_[i] = 1;
      continue;
    }
    for (int x = r.lo[0]; x <= r.hi[0]; ++x)
      for (int y = r.lo[1]; y <= r.hi[1]; ++y)
        for (int z = r.lo[2]; z <= r.hi[2]; ++z) {
          entryBucket_.push_back(Bucket(x, y, z));
          entryProxy_.push_back(i);
        }
  }
  const std::size_t buckets = std::bit_ceil(std::max<std::size_t>(64, entryBucket_.size() * 2));
  bucketMask_ = std::uint32_t(buckets - 1);
  bucketStart_.assign(buckets + 1, 0);
  for (std::uint32_t& b : entryBucket_) {
    b &= bucketMask_;
    ++bucketStart_[b + 1];
  }
  for (std::size_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
  sorted_.resize(entryBucket_.size());
  // Fill each bucket from its start, then restore the starts.
  for (std::size_t e = 0; e < entryBucket_.size(); ++e) sorted_[bucketStart_[entryBucket_[e]]++] = entryProxy_[e];
  for (std::size_t b = buckets; b > 0; --b) bucketStart_[b] = bucketStart_[b - 1];
  bucketStart_[0] = 0;
}

void BroadPhase::PairsInBuckets(const std::vector<Aabb>& bounds, const PairFilter& filter,
                                std::vector<ProxyPair>& out) const {
  const std::size_t buckets = std::size_t(bucketMask_) + 1;
  for (std::uint32_t b = 0; b < buckets; ++b) {
    const std::uint32_t begin = bucketStart_[b], end = bucketStart_[b + 1];
    for (std::uint32_t p = begin; p + 1 < end; ++p) {
      for (std::uint32_t q = p + 1; q < end; ++q) {
        std::uint32_t i = sorted_[p], j = sorted_[q];
        if (i == j || !bounds[i].Overlaps(bounds[j]) || !filter.Accept(i, j)) continue;
        // A pair shares every cell of its overlap; report it only from the cell
        // holding the overlap's minimum corner.
        const Vector3 corner = Vector3::Max(bounds[i].min, bounds[j].min);
        const std::uint32_t home = Bucket(CellCoordinate(corner.x, cellSize_), CellCoordinate(corner.y, cellSize_),
                                          CellCoordinate(corner.z, cellSize_)) & bucketMask_;
        if (home != b) continue;
        if (i > j) std::swap(i, j);
        out.push_back({i, j});
      }
    }
  }
}

void BroadPhase::PairsWithLarge(const std::vector<Aabb>& bounds, const PairFilter& filter,
                                std::vector<ProxyPair>& out) const {
  for (const std::uint32_t big : large_) {
    for (std::uint32_t k = 0; k < bounds.size(); ++k) {
      if (k == big || (isLarge_[k] && k < big)) continue;  // large pairs once
      if (!bounds[big].Overlaps(bounds[k]) || !filter.Accept(big, k)) continue;
      out.push_back({std::min(big, k), std::max(big, k)});
    }
  }
}

void BroadPhase::FindPairs(const std::vector<Aabb>& bounds, const PairFilter& filter, std::vector<ProxyPair>& out) {
  ChooseCellSize(bounds);
  FillBuckets(bounds);
  PairsInBuckets(bounds, filter, out);
  PairsWithLarge(bounds, filter, out);
}
