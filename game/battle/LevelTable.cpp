/*
 * Registers the level asset and its nested level and batch records field by field; the runtime
 * pointer LevelData::batch is left out because an address cannot be reloaded.
 */
#include "game/battle/LevelTable.h"

#include "platform/core/ClassRegistry.h"

PLATFORM_RECORD_NAMED(PlayerManager::batch, "PlayerManager.batch", FIELD(name), FIELD(WaveIndex), FIELD(waves),
                      FIELD(boss))
PLATFORM_RECORD_NAMED(PlayerManager::LevelData, "PlayerManager.LevelData", FIELD(playerNumber), FIELD(name),
                      FIELD(LevelID), FIELD(batchP), FIELD(KingType), FIELD(PlayerType), FIELD(EnemyType),
                      FIELD(bossType), FIELD(batchData))
PLATFORM_CLASS(LevelTable, "LevelTable", DataAsset, FIELD(levelDatas))
