/*
 * Registers the marker component, listing poolName as its field.
 */
#include "framework/pools/PoolID.h"

#include "platform/core/ClassRegistry.h"

PLATFORM_CLASS(QV::PoolID, "QV.PoolID", Behaviour, FIELD(poolName))
