/*
 * Chooses targets for both sides of a battle in one pass per frame. Pair copies the units into
 * entries, lets unlocked ones check their old target, then runs Choose for each side against a
 * grid of the other, or PairAll when a number is not finite. Choose narrows the candidates by
 * extent, by cell and by exact distance, and Offer hands them over until the unit locks. Collect
 * fixes the entry order, and later steps must keep it because it decides which target is taken
 * first.
 */
#include "game/battle/TargetPairing.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "game/units/Enemy.h"
#include "game/units/Player.h"
#include "platform/math/Mathf.h"

namespace {

// Cell coordinates are clamped so that far-off positions stay integers; the
// clamp keeps the order of coordinates, so no unit in reach is missed.
constexpr float kMaxCell = 1 << 20;
// The reach is widened a little so that rounding at a cell's border never
// hides a unit exactly at the range; the range test itself is exact.
constexpr float kReachSlack = 1.001f;
// Added after the factor, which gives a range of 0 no slack. A range of 5 reaches 5 * 1.001 +
// 0.001 = 5.006.
constexpr float kReachMargin = 1e-3f;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

int TargetPairing::Grid::Coordinate(float v) const {
  // The clamp comes before the cast, as converting a float outside the int range is undefined.
  // Floor keeps cells equally wide across 0: -0.25 goes to cell -1, where a plain cast would give
  // 0.
  return static_cast<int>(std::clamp(std::floor(v * inverseCell_), -kMaxCell, kMaxCell));
}

std::uint32_t TargetPairing::Grid::Bucket(int x, int z) const {
  // The casts to 32 bits stop a negative z from spreading its sign bits over the x half of the
  // key.
  const std::uint64_t key = (std::uint64_t(std::uint32_t(x)) << 32) | std::uint32_t(z);
  // Keeps the top bits of the product: with 16 buckets shift_ is 60, leaving 0 to 15. Different
  // cells can share a bucket.
  return std::uint32_t((key * 0x9E3779B97F4A7C15ull) >> shift_);
}

void TargetPairing::Grid::Measure(const std::vector<Entry>& units) {
  // The inverted infinities let the first unit set both ends of the extent.
  minX_ = minZ_ = Mathf::Infinity;
  maxX_ = maxZ_ = -Mathf::Infinity;
  for (const Entry& u : units) {
    minX_ = std::min(minX_, u.position.x);
    maxX_ = std::max(maxX_, u.position.x);
    minZ_ = std::min(minZ_, u.position.z);
    maxZ_ = std::max(maxZ_, u.position.z);
  }
}

void TargetPairing::Grid::Build(const std::vector<Entry>& units, float cellSize) {
  inverseCell_ = 1.0f / cellSize;
  // Bucket needs a power of two: 100 units give 128 buckets and a shift of 57. The minimum of 16
  // also rules out a single bucket, whose shift of 64 would be undefined.
  const std::size_t buckets = std::bit_ceil(std::max<std::size_t>(16, units.size()));
  shift_ = 64 - std::countr_zero(buckets);
  start_.assign(buckets + 1, 0);
  slots_.resize(units.size());
  // A counting sort. Counts go one place up so that the running sum turns them into starts:
  // buckets of 2, 0 and 3 units give 0, 2, 2, 5.
  for (const Entry& u : units) ++start_[Bucket(Coordinate(u.position.x), Coordinate(u.position.z)) + 1];
  for (std::size_t b = 0; b < buckets; ++b) start_[b + 1] += start_[b];
  for (std::uint32_t i = 0; i < units.size(); ++i) {
    const int x = Coordinate(units[i].position.x), z = Coordinate(units[i].position.z);
    // Filling moves a bucket's start to its end, so the example becomes 2, 2, 5, 5.
    slots_[start_[Bucket(x, z)]++] = {x, z, i};
  }
  // Shifting up by one and zeroing the first restores 0, 2, 2, 5. It runs downwards so that no
  // value is overwritten before it is copied.
  for (std::size_t b = buckets; b > 0; --b) start_[b] = start_[b - 1];
  start_[0] = 0;
}

double TargetPairing::Grid::CellsNear(const Vector3& p, float r) const {
  const float reach = r * kReachSlack + kReachMargin;
  // Computed in double because a square across the clamped grid spans about 2^42 cells, too many
  // for an int.
  return (double(Coordinate(p.x + reach)) - Coordinate(p.x - reach) + 1) *
         (double(Coordinate(p.z + reach)) - Coordinate(p.z - reach) + 1);
}

bool TargetPairing::Grid::MissesAll(const Vector3& p, float r) const {
  const float reach = r * kReachSlack + kReachMargin;
  return p.x + reach < minX_ || p.x - reach > maxX_ || p.z + reach < minZ_ || p.z - reach > maxZ_;
}

template <class Visit>
void TargetPairing::Grid::Near(const Vector3& p, float r, Visit&& visit) const {
  const float reach = r * kReachSlack + kReachMargin;
  const int x0 = Coordinate(p.x - reach), x1 = Coordinate(p.x + reach);
  const int z0 = Coordinate(p.z - reach), z1 = Coordinate(p.z + reach);
  for (int x = x0; x <= x1; ++x)
    for (int z = z0; z <= z1; ++z) {
      const std::uint32_t b = Bucket(x, z);
      // The cell is compared as well, since a shared bucket also holds units of other cells;
      // without the test a unit could be visited twice.
      for (std::uint32_t s = start_[b]; s < start_[b + 1]; ++s)
        if (slots_[s].x == x && slots_[s].z == z) visit(slots_[s].unit);
    }
}

template <class Unit>
void TargetPairing::Collect(const std::vector<Ref<Unit>>& units, std::vector<Entry>& out) {
  out.clear();
  // Empty handles are skipped and the order is reversed, so an entry's index is not its index in
  // the source list.
  for (std::size_t i = units.size(); i-- > 0;)
    if (Unit* unit = units[i].Get())
      out.push_back({unit, &unit->gameObject(), unit->transform().position(), unit->AttackDir, unit->HasLivingTarget()});
}

void TargetPairing::Offer(Entry& unit, const Entry& candidate, float d) {
  if (d > unit.range) return;
  unit.unit->Take(*candidate.object);
  // Asked again after the take: a unit whose new target is not living stays unlocked and goes on
  // looking.
  unit.locked = unit.unit->HasLivingTarget();
}

float TargetPairing::CellSize(const std::vector<Entry>& side) {
  // The median reach of the units that look: most then scan three cells across.
  ranges_.clear();
  for (const Entry& e : side)
    if (!e.locked) ranges_.push_back(e.range);
  if (ranges_.empty()) return 1;
  auto middle = ranges_.begin() + std::ptrdiff_t(ranges_.size() / 2);
  // Takes the upper middle of an even count: ranges 2, 3, 5 and 9 give 5. The clamp below keeps a
  // range of 0 from making the cell size 0, by which Build divides.
  std::nth_element(ranges_.begin(), middle, ranges_.end());
  return std::clamp(*middle, 0.25f, 1e4f);
}

void TargetPairing::Choose(std::vector<Entry>& side, const std::vector<Entry>& others, Grid& grid) {
  grid.Measure(others);
  const auto looks = [&grid](const Entry& unit) {
    // A negative range can reach nothing, as a distance is at least 0.
    return !unit.locked && unit.range >= 0 && !grid.MissesAll(unit.position, unit.range);
  };
  // Sides far apart (a wave still marching in) need no grid at all.
  if (std::none_of(side.begin(), side.end(), looks)) return;
  grid.Build(others, CellSize(side));
  for (Entry& unit : side) {
    if (!looks(unit)) continue;
    found_.clear();
    const auto inRange = [&](std::uint32_t k) {
      // Written as "not greater" so that a NaN distance is accepted here just as it is in Offer.
      if (!(Vector3::Distance(unit.position, others[k].position) > unit.range)) found_.push_back(k);
    };
    // When the square spans more cells than there are candidates, walking the list is less work,
    // and it yields them in entry order already.
    if (grid.CellsNear(unit.position, unit.range) > double(others.size())) {
      for (std::uint32_t k = 0; k < others.size(); ++k) inRange(k);
    } else {
      grid.Near(unit.position, unit.range, inRange);
      // The grid visits by cell, so sorting the indexes brings back the entry order.
      std::sort(found_.begin(), found_.end());
    }
    for (const std::uint32_t k : found_) {
      Offer(unit, others[k], Vector3::Distance(unit.position, others[k].position));
      if (unit.locked) break;
    }
  }
}

void TargetPairing::PairAll() {
  for (Entry& enemy : enemies_)
    for (Entry& warrior : warriors_) {
      // The locks are read for each pair because an earlier Offer in this loop may have set them.
      if (enemy.locked && warrior.locked) continue;
      const float d = Vector3::Distance(enemy.position, warrior.position);
      if (!enemy.locked) Offer(enemy, warrior, d);
      if (!warrior.locked) Offer(warrior, enemy, d);
    }
}

void TargetPairing::Pair(const std::vector<Ref<Enemy>>& enemies, const std::vector<Ref<Player>>& players) {
  Collect(enemies, enemies_);
  Collect(players, warriors_);
  // With one side empty this returns before Checktarget, so no old target is checked in such a
  // frame.
  if (enemies_.empty() || warriors_.empty()) return;
  // A target taken in range is never dropped, so dropping a dead target gone
  // too far before the range tests leaves what SetTarget's own order leaves.
  for (std::vector<Entry>* side : {&enemies_, &warriors_})
    for (Entry& e : *side)
      if (!e.locked) e.unit->Checktarget(e.position);
  const auto odd = [](const Entry& e) { return !Finite(e.position) || !std::isfinite(e.range); };
  // One odd entry on either side sends the whole frame through the pair-by-pair loop.
  if (std::any_of(enemies_.begin(), enemies_.end(), odd) || std::any_of(warriors_.begin(), warriors_.end(), odd)) {
    PairAll();
    return;
  }
  // A grid is named after the side it holds, so the enemies search the warriors' grid.
  Choose(enemies_, warriors_, warriorGrid_);
  Choose(warriors_, enemies_, enemyGrid_);
}
