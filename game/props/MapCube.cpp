/*
 * Registers the cube's colour and painted flag as scene fields.
 */
#include "game/props/MapCube.h"

#include "platform/core/ClassRegistry.h"

PLATFORM_COMPONENT(MapCube, Behaviour, FIELD(_cubeMaterial), FIELD(_painted))
