#pragma once
// PlayerData: the player's saved progress, stored as compact JSON under the
// settings key "data". The first-run record reads
//   {"Level":1,"warriors":[{"id":1,"count":5}],"gold":100}

#include <vector>

class PlayerData {
 public:
  struct Warrior {
    int id = 0;
    int count = 0;
    Warrior() = default;
    Warrior(int id_, int count_) : id(id_), count(count_) {}
  };

  int Level = 0;  // 1 on first run; not read
  std::vector<Warrior> warriors;  // one entry on first run; not read
  int gold = 0;

  // The record a first run starts from.
  [[nodiscard]] static PlayerData FirstRun();
};
