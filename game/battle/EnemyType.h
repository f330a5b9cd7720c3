#pragma once
// Kinds of bastion models, warriors, enemies and bosses. The member names are
// also the names of the object templates the game clones; level tables store
// the numbers, so every member keeps its value.

#include <string_view>

namespace MyEnemy {

enum class EnemyType : int {
  Bastion = 0,
  Bastion2 = 1,
  Bastion3 = 2,
  Player_ArtilleryCorps = 3,
  Player_shield = 4,
  Enemy0 = 5,
  Enemy1 = 6,
  Enemy2 = 7,
  Enemy3 = 8,
  Enemy4 = 9,
  Enemy5 = 10,
  Enemy_Boss0 = 11,
  Enemy_Boss1 = 12,
  Enemy_Boss2 = 13,
  Enemy_Boss3 = 14,
  Enemy_Boss4 = 15,
  Enemy_Boss5 = 16,
  Player_00 = 17,
  Player_01 = 18,
  Player_02 = 19,
  Player_03 = 20,
  Player_04 = 21,
  Player_05 = 22,
  Enemy6 = 23,
  Enemy7 = 24,
  Enemy8 = 25,
  Enemy9 = 26,
  Bastion1 = 27,
  Bastion4 = 28,
  Bastion5 = 29,
  Bastion6 = 30,
  Bastion7 = 31,
  Bastion8 = 32,
};

// The member name of a value ("Bastion1" for 27); empty for a value that is no member.
[[nodiscard]] std::string_view ToString(EnemyType type);

}  // namespace MyEnemy
