/*
 * Turns the object in proportion to the frame time, whatever the frame rate.
 */
#include "game/props/Rotate.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void Rotate::Update() { transform().Rotate(Vector3::up, speed * Time::deltaTime, Space::Self); }

PLATFORM_COMPONENT(Rotate, Behaviour, FIELD(speed))
