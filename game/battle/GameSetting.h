#pragma once
// GameSetting: the second tuning asset (tuning/GameSetting.asset.json). The
// director holds it; no behaviour reads it.

#include "platform/core/DataAsset.h"

class GameSetting : public DataAsset {
 public:
  int StarteEnemyCount = 0;
  float LevelEnemyCountRatio = 0;
};
