/*
 * Registers the GameSetting asset class with its two fields.
 */
#include "game/battle/GameSetting.h"

#include "platform/core/ClassRegistry.h"

PLATFORM_CLASS(GameSetting, "GameSetting", DataAsset, FIELD(StarteEnemyCount), FIELD(LevelEnemyCountRatio))
