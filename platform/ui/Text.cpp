/*
 * Registers Text as a component with its three fields.
 */
#include "platform/ui/Text.h"

#include "platform/core/ClassRegistry.h"

PLATFORM_COMPONENT(Text, Graphic, FIELD(text), FIELD(fontSize), FIELD(alignment))
