/*
 * Registers MeshRenderer as a component with its four fields, and adds it to or removes it from
 * the RenderRegistry.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/ClassRegistry.h"
#include "platform/render/RenderRegistry.h"

PLATFORM_COMPONENT(MeshRenderer, Behaviour, FIELD(shape), FIELD(color), FIELD(center), FIELD(castShadows))

void MeshRenderer::OnEnable() { Runtime::Current().Service<RenderRegistry>().Add(*this); }

void MeshRenderer::OnDisable() { Runtime::Current().Service<RenderRegistry>().Remove(*this); }
