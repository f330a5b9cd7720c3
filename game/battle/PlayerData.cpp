/*
 * Builds the record a new player starts from and lists the fields that are saved and loaded.
 */
#include "game/battle/PlayerData.h"

#include "platform/core/ClassRegistry.h"

PlayerData PlayerData::FirstRun() {
  PlayerData data;
  data.Level = 1;
  data.warriors.emplace_back(1, 5);
  data.gold = 100;
  return data;
}

PLATFORM_RECORD_NAMED(PlayerData::Warrior, "PlayerData.Warrior", FIELD(id), FIELD(count))
PLATFORM_RECORD(PlayerData, FIELD(Level), FIELD(warriors), FIELD(gold))
