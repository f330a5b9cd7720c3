#pragma once
// LevelTable: an authored level table as a data asset
// (levels/LevelTable.asset.json), for scenes that do not inline levelDatas.

#include <vector>

#include "game/battle/PlayerManager.h"
#include "platform/core/DataAsset.h"

class LevelTable : public DataAsset {
 public:
  std::vector<PlayerManager::LevelData> levelDatas;
};
