#pragma once
// DataAsset: the base of tuning and table assets authored as *.asset.json.

#include "platform/core/Object.h"

class DataAsset : public Object {};
