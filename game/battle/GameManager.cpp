/*
 * Registers GameManager as a component with its field loseUiObject.
 */
#include "game/battle/GameManager.h"

#include "platform/core/ClassRegistry.h"

PLATFORM_COMPONENT(GameManager, Behaviour, FIELD(loseUiObject))
