/*
 * Compares the pairs BroadPhase::FindPairs reports with those found by testing every box against
 * every later one. RandomField builds the boxes, flags and layer masks, and Field::filter lends
 * them to the PairFilter that both searches use, so a mismatch in the random tests points to the
 * search for overlaps, not to the filter. Results are sorted before they are compared, so the
 * order in which FindPairs reports is free. One test starts with a new BroadPhase for each field,
 * another keeps one through many changes, and the last fixes the filter's verdicts by hand.
 */
#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/physics/BroadPhase.h"

// Both operators stand outside the unnamed namespace because std::sort and the vector comparison
// find them by argument-dependent lookup, which would not look inside it.
static bool operator==(const ProxyPair& x, const ProxyPair& y) { return x.a == y.a && x.b == y.b; }
static bool operator<(const ProxyPair& x, const ProxyPair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }

namespace {

// Index i names the same proxy in bounds and flags, so whatever adds, removes or moves an entry
// must do it in both.
struct Field {
  std::vector<Aabb> bounds;
  std::vector<ProxyFlags> flags;
  std::array<std::uint32_t, 32> layers{};
  // The filter holds pointers into this Field: it sees later changes to flags and layers, but must
  // not outlive the Field or be kept across a move of it.
  PairFilter filter() const { return {&flags, &layers}; }
};

// Small and large boxes at random, most with bodies, a few at odd places.
Field RandomField(unsigned seed, int count) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> where(-30, 30), size(0.1f, 2.0f), chance(0, 1);
  Field field;
  // Every layer accepts every other, so in random fields only the flags and bodies can rule a pair
  // out.
  field.layers.fill(~0u);
  for (int i = 0; i < count; ++i) {
    // Heights are squeezed to -6 to 6 while x and z span -30 to 30, which crowds the boxes enough
    // to give many overlaps.
    const Vector3 c{where(random), where(random) * 0.2f, where(random)};
    Vector3 half{size(random), size(random), size(random)};
    if (chance(random) < 0.02f) half = {40 * chance(random) + 5, 0.5f, 40 * chance(random) + 5};  // floors
    field.bounds.push_back({c - half, c + half});
    ProxyFlags f;
    // Body 0 goes with no kHasBody bit. Boxes 200 apart get the same number: in a field of 800,
    // boxes 0, 200, 400 and 600 all have body 1 if they have one.
    f.body = chance(random) < 0.7f ? std::uint32_t(1 + i % 200) : 0;  // some share a body
    f.bits = std::uint8_t((f.body ? ProxyFlags::kHasBody : 0) | (chance(random) < 0.5f ? ProxyFlags::kDynamic : 0) |
                          (chance(random) < 0.1f ? ProxyFlags::kTrigger : 0));
    field.flags.push_back(f);
  }
  // Finite, but larger than a 64-bit integer can hold, so a coordinate like this cannot simply be
  // converted to a whole cell number.
  field.bounds.push_back({{1e30f, 1e30f, 1e30f}, {2e30f, 2e30f, 2e30f}});  // far off
  field.flags.push_back({1, 0, ProxyFlags::kHasBody | ProxyFlags::kDynamic});
  // Comparisons with NaN are false, so this box checks that the search treats it just as
  // Aabb::Overlaps does.
  field.bounds.push_back({{NAN, 0, 0}, {NAN, 1, 1}});
  field.flags.push_back({2, 0, ProxyFlags::kHasBody | ProxyFlags::kDynamic});
  return field;
}

// Since i < j and both loops count upward, the pairs come out with a < b and already in the order
// of operator<, so callers sort only the other list.
std::vector<ProxyPair> BruteForce(const Field& field) {
  std::vector<ProxyPair> pairs;
  const PairFilter filter = field.filter();
  for (std::uint32_t i = 0; i < field.bounds.size(); ++i)
    for (std::uint32_t j = i + 1; j < field.bounds.size(); ++j)
      if (field.bounds[i].Overlaps(field.bounds[j]) && filter.Accept(i, j)) pairs.push_back({i, j});
  return pairs;
}

TEST(BroadPhaseTest, FindsExactlyThePairsABruteForceTestFinds) {
  for (unsigned seed : {1u, 2u, 3u}) {
    // A count of 0 still leaves the two odd boxes that RandomField appends.
    for (int count : {0, 1, 50, 800}) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << ", " << count << " boxes");
      Field field = RandomField(seed, count);
      BroadPhase broad;
      std::vector<ProxyPair> found;
      broad.FindPairs(field.bounds, field.filter(), found);
      std::sort(found.begin(), found.end());
      // Repeats are dropped here, so this test checks only which pairs are found; the next one
      // also fails on repeats.
      found.erase(std::unique(found.begin(), found.end()), found.end());
      EXPECT_EQ(found, BruteForce(field));
    }
  }
}

// One broad phase kept over many steps, as the world keeps it: boxes drift,
// jump, grow past the cells, turn non-finite and back, and leave (the last
// taking the gap) or join. Every step must match the brute-force test, with
// no pair repeated.
TEST(BroadPhaseTest, KeepsFindingExactlyThoseWhileBoxesMoveComeAndGo) {
  Field field = RandomField(4, 300);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> drift(-0.15f, 0.15f), chance(0, 1);
  BroadPhase broad;
  for (int step = 0; step < 120; ++step) {
    SCOPED_TRACE(testing::Message() << "step " << step);
    // Stops two short of the end, where the far and the NaN box stand at first. Writing i + 2
    // avoids size() - 2, which would wrap around for fewer than two boxes.
    for (std::size_t i = 0; i + 2 < field.bounds.size(); ++i) {
      Aabb& box = field.bounds[i];
      // About one box in a hundred jumps by up to 15 in x and z instead of drifting by up to 0.15.
      const Vector3 move = chance(random) < 0.01f ? Vector3{drift(random), 0, drift(random)} * 100
                                                  : Vector3{drift(random), drift(random), drift(random)};
      box = {box.min + move, box.max + move};
      if (chance(random) < 0.003f) box.max += Vector3{30, 0, 30};  // grows past the cells
    }
    // step / 7 stays the same for seven steps, so steps 10 and 11 both pick index 1: the first
    // makes its min.x NaN, the second puts it 1 below max.x again.
    const std::size_t odd = std::size_t(step / 7) % field.bounds.size();
    if (step % 7 == 3) field.bounds[odd].min.x = NAN;
    if (step % 7 == 4) field.bounds[odd].min.x = field.bounds[odd].max.x - 1;
    if (step % 5 == 0 && field.bounds.size() > 2) {  // one leaves, the last takes its place
      const std::size_t gone = std::size_t(chance(random) * float(field.bounds.size() - 1));
      field.bounds[gone] = field.bounds.back();
      field.flags[gone] = field.flags.back();
      field.bounds.pop_back();
      field.flags.pop_back();
    }
    if (step % 9 == 0) {  // a few join
      Field more = RandomField(100 + unsigned(step), 6);
      // Only the first six are taken, which leaves out the two odd boxes RandomField puts after
      // them.
      field.bounds.insert(field.bounds.end(), more.bounds.begin(), more.bounds.begin() + 6);
      field.flags.insert(field.flags.end(), more.flags.begin(), more.flags.begin() + 6);
    }
    if (step == 60) {  // most leave at once
      field.bounds.resize(field.bounds.size() / 3);
      // Uses the size bounds has just been cut to; dividing again could leave the two lists with
      // different lengths.
      field.flags.resize(field.bounds.size());
    }
    std::vector<ProxyPair> found;
    broad.FindPairs(field.bounds, field.filter(), found);
    std::sort(found.begin(), found.end());
    // ASSERT ends the test at the first wrong step, as later steps build on the same broad phase.
    ASSERT_EQ(found, BruteForce(field));
  }
}

TEST(BroadPhaseTest, TheFilterKeepsStaticPairsAndSharedBodiesOut) {
  Field field;
  field.layers.fill(~0u);
  const Aabb box{{0, 0, 0}, {1, 1, 1}};
  // Five equal boxes overlap in all ten pairs, so the filter alone decides the result.
  field.bounds = {box, box, box, box, box};
  field.flags = {
      {0, 0, 0},                                              // static
      {0, 0, ProxyFlags::kTrigger},                           // static trigger
      {7, 0, ProxyFlags::kHasBody | ProxyFlags::kDynamic},    // body 7
      {7, 0, ProxyFlags::kHasBody | ProxyFlags::kDynamic},    // body 7 again
      {8, 3, ProxyFlags::kHasBody},                           // kinematic, layer 3
  };
  // The mask is cleared from both sides, so the outcome does not depend on which proxy of a pair
  // comes first.
  field.layers[3] &= ~1u;  // layer 3 ignores layer 0
  field.layers[0] &= ~(1u << 3);
  BroadPhase broad;
  std::vector<ProxyPair> found;
  broad.FindPairs(field.bounds, field.filter(), found);
  std::sort(found.begin(), found.end());
  // Of ten pairs, {0, 1} is static on both sides, {2, 3} shares body 7, and the four with proxy 4
  // cross layers 0 and 3, which leaves these.
  const std::vector<ProxyPair> expected{{0, 2}, {0, 3}, {1, 2}, {1, 3}};
  EXPECT_EQ(found, expected);
}

}  // namespace
