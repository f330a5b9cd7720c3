/*
 * Registers Light as a component with its three fields and lists it in the RenderRegistry while it
 * is enabled.
 */
#include "platform/render/Light.h"

#include "platform/core/ClassRegistry.h"
#include "platform/render/RenderRegistry.h"

PLATFORM_COMPONENT(Light, Behaviour, FIELD(color), FIELD(intensity), FIELD(ambientIntensity))

void Light::OnEnable() { Runtime::Current().Service<RenderRegistry>().Add(*this); }

void Light::OnDisable() { Runtime::Current().Service<RenderRegistry>().Remove(*this); }
