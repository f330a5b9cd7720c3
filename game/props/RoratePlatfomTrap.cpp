/*
 * Turns the trap in proportion to the frame time, 1.8 degrees for 90 per second and 0.02 s;
 * contacts are handled by Trap.
 */
#include "game/props/RoratePlatfomTrap.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Game {

void RoratePlatfomTrap::Update() { transform().Rotate(mRotateAxis, mRotateSpeed * Time::deltaTime, Space::Self); }

}  // namespace Game

PLATFORM_CLASS(Game::RoratePlatfomTrap, "Game.RoratePlatfomTrap", Trap, FIELD(mRotateAxis), FIELD(mRotateSpeed))
