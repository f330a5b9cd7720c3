/*
 * Registers the empty marker component with the class registry.
 */
#include "game/props/FieldVision.h"

#include "platform/core/ClassRegistry.h"

PLATFORM_COMPONENT(FieldVision, Behaviour)
