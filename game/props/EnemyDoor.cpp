/*
 * Registers the empty marker component with the class registry.
 */
#include "game/props/EnemyDoor.h"

#include "platform/core/ClassRegistry.h"

PLATFORM_COMPONENT(EnemyDoor, Behaviour)
