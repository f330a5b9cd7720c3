#include "platform/physics/BroadPhase.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace {

// A collider covering more cells than this is compared with all others instead.
constexpr int kMaxCellsPerProxy = 27;
// Cell edge over the median collider size: a typical collider lands in a
// few cells, and a cell holds few colliders.
constexpr float kCellScale = 4.0f;
// The enlarged box adds this share of the collider's size on every side (and
// at least kMinMargin of a cell), so a collider moving a little each step is
// filed again only every few dozen steps.
constexpr float kMarginScale = 0.25f;
constexpr float kMinMargin = 0.05f;
// The box also reaches this many steps ahead along the collider's last move
// (up to twice the margin), so a steady mover is filed again less often.
constexpr float kStepsAhead = 16.0f;
// Cell coordinates are clamped so that far-off (or huge) bounds stay integers.
constexpr float kMaxCell = 1 << 20;

float MaxExtent(const Aabb& box) {
  return std::max({box.max.x - box.min.x, box.max.y - box.min.y, box.max.z - box.min.z});
}

bool Contains(const Aabb& outer, const Aabb& inner) {
  return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && outer.min.z <= inner.min.z &&
         inner.max.x <= outer.max.x && inner.max.y <= outer.max.y && inner.max.z <= outer.max.z;
}

std::uint64_t PairKey(std::uint32_t i, std::uint32_t j) {
  return i < j ? (std::uint64_t(i) << 32) | j : (std::uint64_t(j) << 32) | i;
}

}  // namespace

void BroadPhase::ChooseCellSize(const std::vector<Aabb>& bounds) {
  extents_.clear();
  for (const Aabb& box : bounds)
    if (box.finite()) extents_.push_back(MaxExtent(box));
  if (extents_.empty()) return;
  auto middle = extents_.begin() + std::ptrdiff_t(extents_.size() / 2);
  std::nth_element(extents_.begin(), middle, extents_.end());
  cellSize_ = std::clamp(*middle * kCellScale, 0.01f, 1e4f);
  inverseCellSize_ = 1.0f / cellSize_;
}

void BroadPhase::Rebuild(const std::vector<Aabb>& bounds) {
  ChooseCellSize(bounds);
  const std::size_t buckets = std::bit_ceil(std::max<std::size_t>(64, bounds.size()));
  bucketShift_ = 64 - std::countr_zero(buckets);
  buckets_.Reset(std::uint32_t(buckets));
  filed_.assign(bounds.size(), Filed::No);
  boxes_.resize(bounds.size());
  cells_.resize(bounds.size());
  large_.clear();
  pairs_.clear();
  builtFor_ = bounds.size();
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

template <class Visit>
void BroadPhase::ForEachBucket(const CellRange& r, Visit visit) const {
  for (int x = r.lo[0]; x <= r.hi[0]; ++x)
    for (int y = r.lo[1]; y <= r.hi[1]; ++y)
      for (int z = r.lo[2]; z <= r.hi[2]; ++z) visit(Bucket(x, y, z));
}

Aabb BroadPhase::Enlarged(const Aabb& box, const Aabb& last) const {
  const float m = std::max(MaxExtent(box) * kMarginScale, cellSize_ * kMinMargin);
  const auto ahead = [m](float now, float before) { return std::clamp((now - before) * kStepsAhead, -2 * m, 2 * m); };
  const Vector3 move{ahead(box.min.x, last.min.x), ahead(box.min.y, last.min.y), ahead(box.min.z, last.min.z)};
  const Vector3 margin{m, m, m};
  return {box.min - margin + Vector3::Min(move, Vector3::zero), box.max + margin + Vector3::Max(move, Vector3::zero)};
}

Aabb BroadPhase::LastBounds(std::uint32_t proxy, const Aabb& box) const {
  return filed_[proxy] != Filed::No ? boxes_[proxy].bounds : box;
}

bool BroadPhase::IsLarge(const CellRange& r) {
  const double cells = double(r.hi[0] - r.lo[0] + 1) * double(r.hi[1] - r.lo[1] + 1) * double(r.hi[2] - r.lo[2] + 1);
  return cells > kMaxCellsPerProxy;
}

void BroadPhase::File(std::uint32_t proxy, const Aabb& box, const Aabb& last) {
  const Aabb fat = Enlarged(box, last);
  boxes_[proxy] = {box, fat};
  const CellRange r = CellsOf(fat);
  if (IsLarge(r)) {
    filed_[proxy] = Filed::Large;
    large_.push_back(proxy);
    return;
  }
  filed_[proxy] = Filed::InGrid;
  cells_[proxy] = r;
  ForEachBucket(r, [&](std::uint32_t b) {
    buckets_.ForEach(b, [&](const BucketTable::Entry& other) {
      if (other.item != proxy && other.box.Overlaps(fat)) fresh_.push_back(PairKey(proxy, other.item));
    });
    buckets_.Add(b, {fat, proxy});
  });
}

void BroadPhase::Unfile(std::uint32_t proxy) {
  if (filed_[proxy] == Filed::InGrid) {
    // One entry per cell covered (two cells may share a bucket).
    ForEachBucket(cells_[proxy], [&](std::uint32_t b) { buckets_.Remove(b, proxy); });
  } else if (filed_[proxy] == Filed::Large) {
    large_.erase(std::find(large_.begin(), large_.end(), proxy));
  }
  filed_[proxy] = Filed::No;
}

void BroadPhase::ReadAhead(std::uint32_t proxy, const Aabb& box) const {
  if (filed_[proxy] == Filed::InGrid)
    ForEachBucket(cells_[proxy], [&](std::uint32_t b) { buckets_.Prefetch(b); });
  if (!box.finite()) return;
  const CellRange r = CellsOf(Enlarged(box, LastBounds(proxy, box)));
  if (!IsLarge(r)) ForEachBucket(r, [&](std::uint32_t b) { buckets_.Prefetch(b); });
}

void BroadPhase::Refile(const std::vector<Aabb>& bounds) {
  fresh_.clear();
  moved_.clear();
  for (std::uint32_t i = 0; i < bounds.size(); ++i) {
    const Aabb& box = bounds[i];
    if (filed_[i] != Filed::No && Contains(boxes_[i].fat, box)) {
      boxes_[i].bounds = box;
      continue;
    }
    if (filed_[i] != Filed::No || box.finite()) moved_.push_back(i);
  }
  // The buckets of the colliders to file again lie anywhere in the table:
  // reading them a few colliders ahead hides the wait for memory.
  constexpr std::size_t kAhead = 16;
  for (std::size_t m = 0; m < moved_.size(); ++m) {
    if (m + kAhead < moved_.size()) ReadAhead(moved_[m + kAhead], bounds[moved_[m + kAhead]]);
    const std::uint32_t i = moved_[m];
    const Aabb last = LastBounds(i, bounds[i]);
    if (filed_[i] != Filed::No) Unfile(i);
    if (bounds[i].finite()) File(i, bounds[i], last);
  }
  std::sort(fresh_.begin(), fresh_.end());
  fresh_.erase(std::unique(fresh_.begin(), fresh_.end()), fresh_.end());
}

void BroadPhase::TestKeptPairs(const PairFilter& filter, std::vector<ProxyPair>& out) {
  // Merges the kept pairs with this step's, dropping those whose enlarged
  // boxes parted or whose colliders left the grid.
  kept_.clear();
  std::size_t p = 0, f = 0;
  constexpr std::size_t kAhead = 16;  // pairs read ahead: the second boxes lie anywhere
  while (p < pairs_.size() || f < fresh_.size()) {
    if (p + kAhead < pairs_.size()) __builtin_prefetch(&boxes_[std::uint32_t(pairs_[p + kAhead])]);
    const bool fromKept = f == fresh_.size() || (p < pairs_.size() && pairs_[p] <= fresh_[f]);
    const std::uint64_t key = fromKept ? pairs_[p++] : fresh_[f++];
    if (fromKept && f < fresh_.size() && fresh_[f] == key) ++f;  // found again
    const auto a = std::uint32_t(key >> 32), b = std::uint32_t(key);
    if (b >= filed_.size() || filed_[a] != Filed::InGrid || filed_[b] != Filed::InGrid) continue;
    const Boxes& x = boxes_[a];
    const Boxes& y = boxes_[b];
    if (!x.fat.Overlaps(y.fat)) continue;
    kept_.push_back(key);
    if (x.bounds.Overlaps(y.bounds) && filter.Accept(a, b)) out.push_back({a, b});
  }
  pairs_.swap(kept_);
}

void BroadPhase::PairsWithLarge(const std::vector<Aabb>& bounds, const PairFilter& filter,
                                std::vector<ProxyPair>& out) const {
  for (const std::uint32_t big : large_) {
    for (std::uint32_t k = 0; k < bounds.size(); ++k) {
      if (k == big || (filed_[k] == Filed::Large && k < big)) continue;  // large pairs once
      if (!bounds[big].Overlaps(bounds[k]) || !filter.Accept(big, k)) continue;
      out.push_back({std::min(big, k), std::max(big, k)});
    }
  }
}

void BroadPhase::FindPairs(const std::vector<Aabb>& bounds, const PairFilter& filter, std::vector<ProxyPair>& out) {
  const std::size_t n = bounds.size();
  // The cells and buckets suit the colliders seen when they were sized; far
  // more or far fewer colliders start afresh.
  if (n > 2 * builtFor_ || 2 * n < builtFor_) {
    Rebuild(bounds);
  } else {
    for (std::size_t i = n; i < filed_.size(); ++i) Unfile(std::uint32_t(i));
    filed_.resize(n, Filed::No);
    boxes_.resize(n);
    cells_.resize(n);
  }
  Refile(bounds);
  TestKeptPairs(filter, out);
  PairsWithLarge(bounds, filter, out);
}
