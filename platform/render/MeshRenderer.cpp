#include "platform/render/MeshRenderer.h"

#include "platform/core/ClassRegistry.h"

PLATFORM_COMPONENT(MeshRenderer, Behaviour, FIELD(shape), FIELD(color), FIELD(center), FIELD(castShadows))
