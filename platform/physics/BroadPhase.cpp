#include "platform/physics/BroadPhase.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// A collider covering more cells than this is compared with all others instead.
constexpr int kMaxCellsPerProxy = 27;
// Cell edge over the median collider size. At 4 a typical collider lands in
// about two cells (three and a half at 2), which halves the entries to sort
// and the buckets to walk; the few more pairs compared per bucket cost less.
constexpr float kCellScale = 4.0f;
// Cell coordinates are clamped so that far-off (or huge) bounds stay integers.
constexpr float kMaxCell = 1 << 20;

float MaxExtent(const Aabb& box) {
  return std::max({box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z});
}

}  // namespace

void BroadPhase::ChooseCellSize(const std::vector<Aabb>& bounds) {
  extents_.clear();
  for (const Aabb& box : bounds)
    if (box.finite()) extents_.push_back(MaxExtent(box));
  if (extents_.empty()) return;
  auto middle = extents_.begin() + std::ptrdiff_t(extents_.size() / 2);
  std::nth_element(extents_.begin(), middle, extents_.end());
  inverseCellSize_ = 1.0f / std::clamp(*middle * kCellScale, 0.01f, 1e4f);
}

int BroadPhase::CellCoordinate(float v) const {
  return static_cast<int>(std::clamp(std::floor(v * inverseCellSize_), -kMaxCell, kMaxCell));
}

BroadPhase::CellRange BroadPhase::CellsOf(const Aabb& box) const {
  return {{CellCoordinate(box.min.x), CellCoordinate(box.min.y), CellCoordinate(box.min.z)},
          {CellCoordinate(box.max.x), CellCoordinate(box.max.y), CellCoordinate(box.max.z)}};
}

std::uint32_t BroadPhase::Bucket(int x, int y, int z) const {
  // Multiplicative hashing that keeps the top bits: neighbouring cells spread
  // over the buckets even when the table is small (the low bits of products
  // of small coordinates collide far too often).
  const std::uint64_t key = (std::uint64_t(std::uint32_t(x)) << 42) ^ (std::uint64_t(std::uint32_t(y)) << 21) ^
                            std::uint64_t(std::uint32_t(z));
  return std::uint32_t((key * 0x9E3779B97F4A7C15ull) >> bucketShift_);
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
          entryBucket_.push_back(std::uint32_t(x));
          entryBucket_.push_back(std::uint32_t(y));
          entryBucket_.push_back(std::uint32_t(z));
          entryProxy_.push_back(i);
        }
  }
  const std::size_t entries = entryProxy_.size();
  const std::size_t buckets = std::bit_ceil(std::max<std::size_t>(64, entries));
  bucketShift_ = 64 - std::countr_zero(buckets);
  for (std::size_t e = 0; e < entries; ++e)
    entryBucket_[e] = Bucket(int(entryBucket_[3 * e]), int(entryBucket_[3 * e + 1]), int(entryBucket_[3 * e + 2]));
  entryBucket_.resize(entries);
  bucketStart_.assign(buckets + 1, 0);
  for (const std::uint32_t b : entryBucket_) ++bucketStart_[b + 1];
  for (std::size_t b = 0; b < buckets; ++b) bucketStart_[b + 1] += bucketStart_[b];
  sorted_.resize(entries);
  // Fill each bucket from its start, then restore the starts.
  for (std::size_t e = 0; e < entries; ++e) {
    const std::uint32_t proxy = entryProxy_[e];
    sorted_[bucketStart_[entryBucket_[e]]++] = {bounds[proxy], proxy};
  }
  for (std::size_t b = buckets; b > 0; --b) bucketStart_[b] = bucketStart_[b - 1];
  bucketStart_[0] = 0;
}

void BroadPhase::PairsInBuckets(const PairFilter& filter, std::vector<ProxyPair>& out) const {
  const std::size_t buckets = bucketStart_.size() - 1;
  for (std::uint32_t b = 0; b < buckets; ++b) {
    const std::uint32_t begin = bucketStart_[b], end = bucketStart_[b + 1];
    for (std::uint32_t p = begin; p + 1 < end; ++p) {
      const Entry& e = sorted_[p];
      for (std::uint32_t q = p + 1; q < end; ++q) {
        const Entry& f = sorted_[q];
        if (e.proxy == f.proxy || !e.bounds.Overlaps(f.bounds) || !filter.Accept(e.proxy, f.proxy)) continue;
        // A pair shares every cell of its overlap; report it only from the cell
        // holding the overlap's minimum corner.
        const Vector3 corner = Vector3::Max(e.bounds.min, f.bounds.min);
        if (Bucket(CellCoordinate(corner.x), CellCoordinate(corner.y), CellCoordinate(corner.z)) != b) continue;
        out.push_back({std::min(e.proxy, f.proxy), std::max(e.proxy, f.proxy)});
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
  PairsInBuckets(filter, out);
  PairsWithLarge(bounds, filter, out);
}
