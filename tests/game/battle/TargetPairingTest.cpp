#include <gtest/gtest.h>

#include <vector>

#include "game/battle/TargetPairing.h"
#include "game/units/Enemy.h"
#include "game/units/Player.h"
#include "platform/math/Random.h"
#include "tests/support/TestRuntime.h"

namespace {

// Two identical fields of units: one paired by TargetPairing, the other by
// calling SetTarget pair by pair in the director's order.
class TargetPairingTest : public RuntimeTest {
 protected:
  struct Field {
    std::vector<Ref<Enemy>> enemies;
    std::vector<Ref<Player>> players;
  };
  template <class Unit>
  static Unit& Make(Vector3 at, float range) {
    GameObject& go = GameObject::Create("Unit");
    go.transform().SetPosition(at);
    Unit& unit = go.AddComponent<Unit>();
    unit.Hp = unit.CurrHp = 10;
    unit.AttackDir = range;
    return unit;
  }
  // Random positions and ranges; some units already aim at a living or a dead
  // unit, near or far. A wider field spreads the units over many cells of the
  // pairing's grid; a few long ranges reach across most of it.
  void Build(std::uint32_t seed, float half = 10, float longRanges = 0) {
    for (Field* field : {&paired, &naive}) {
      Random::InitState(seed);
      const auto at = [half] { return Vector3{Random::Range(-half, half), 0, Random::Range(-half, half)}; };
      const auto range = [longRanges, half] {
        return longRanges > 0 && Random::value() < longRanges ? Random::Range(half * 0.5f, half * 3)
                                                              : Random::Range(0.5f, 3.0f);
      };
      for (int i = 0; i < 40; ++i) field->enemies.emplace_back(Make<Enemy>(at(), range()));
      for (int j = 0; j < 15; ++j) field->players.emplace_back(Make<Player>(at(), range()));
      for (int k = 0; k < 12; ++k) {
        Damage& aiming = *field->enemies[static_cast<std::size_t>(Random::Range(0, 40))];
        Damage& aimed = *field->players[static_cast<std::size_t>(Random::Range(0, 15))];
        aiming.Take(aimed.gameObject());
        if (Random::value() < 0.5f) aimed.CurrHp = 0;
      }
    }
  }
  static void PairOneByOne(Field& field) {
    for (std::size_t i = field.enemies.size(); i-- > 0;)
      for (std::size_t j = field.players.size(); j-- > 0;) {
        field.enemies[i]->SetTarget(field.players[j]->gameObject());
        field.players[j]->SetTarget(field.enemies[i]->gameObject());
      }
  }
  // Index of a unit's target in the other side's list (-1 for none).
  template <class Other>
  static int TargetIndex(const Damage& unit, const std::vector<Ref<Other>>& others) {
    for (std::size_t k = 0; k < others.size(); ++k)
      if (unit.Target == &others[k]->gameObject()) return static_cast<int>(k);
    return -1;
  }

  Field paired, naive;
};

TEST_F(TargetPairingTest, ChoosesWhatSetTargetPairByPairChooses) {
  struct Case {
    const char* name;
    float half;
    float longRanges;
  };
  const Case cases[] = {{"dense", 10, 0}, {"spread over many cells", 20, 0}, {"some ranges reach far", 25, 0.2f}};
  for (const Case& c : cases) {
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
      SCOPED_TRACE(c.name);
      paired = {};
      naive = {};
      Build(seed, c.half, c.longRanges);
      TargetPairing pairing;
      for (int frame = 0; frame < 2; ++frame) {
        pairing.Pair(paired.enemies, paired.players);
        PairOneByOne(naive);
      }
      int aiming = 0;
      for (std::size_t i = 0; i < paired.enemies.size(); ++i) {
        EXPECT_EQ(TargetIndex(*paired.enemies[i], paired.players), TargetIndex(*naive.enemies[i], naive.players))
            << "seed " << seed << " enemy " << i;
        aiming += paired.enemies[i]->Target ? 1 : 0;
      }
      for (std::size_t j = 0; j < paired.players.size(); ++j)
        EXPECT_EQ(TargetIndex(*paired.players[j], paired.enemies), TargetIndex(*naive.players[j], naive.enemies))
            << "seed " << seed << " warrior " << j;
      EXPECT_GT(aiming, 0) << "the field is dense enough to pair";
    }
  }
}

}  // namespace
