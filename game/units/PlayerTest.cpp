/*
 * Moves a test warrior toward its target and sets the run animation by whether it is still outside
 * MoveDir, with no arrival recorded.
 */
#include "game/units/PlayerTest.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Time.h"

void PlayerTest::Move() {
  const Vector3 own = transform().position();
  const Vector3 goal = NavigationPos->transform().position();
  const bool moving = Vector3::Distance(goal, own) >= MoveDir;
  if (moving) transform().SetPosition(own + Vector3::Normalize(goal - own) * (Time::deltaTime * speed));
  SetRunning(moving);
}

PLATFORM_COMPONENT(PlayerTest, PlayerBase)
