/*
 * Turns an EnemyType into its name through a table indexed by the enum's value.
 */
#include "game/battle/EnemyType.h"

#include <array>

namespace MyEnemy {

namespace {
// The order is that of the enum's values, not of the names: "Bastion1" stands at index 27.
constexpr std::array<std::string_view, 33> kNames = {
    "Bastion",   "Bastion2",    "Bastion3",    "Player_ArtilleryCorps", "Player_shield", "Enemy0",
    "Enemy1",    "Enemy2",      "Enemy3",      "Enemy4",                "Enemy5",        "Enemy_Boss0",
    "Enemy_Boss1", "Enemy_Boss2", "Enemy_Boss3", "Enemy_Boss4",         "Enemy_Boss5",   "Player_00",
    "Player_01", "Player_02",   "Player_03",   "Player_04",             "Player_05",     "Enemy6",
    "Enemy7",    "Enemy8",      "Enemy9",      "Bastion1",              "Bastion4",      "Bastion5",
    "Bastion6",  "Bastion7",    "Bastion8"};
}  // namespace

std::string_view ToString(EnemyType type) {
  // A negative value becomes a huge index here, so the one upper bound check covers both ends.
  const auto index = static_cast<std::size_t>(type);
  return index < kNames.size() ? kNames[index] : std::string_view{};
}

}  // namespace MyEnemy
