/*
 * Steers a projectile with a routine that aims and moves it once per frame, then snaps it onto the
 * target, schedules its removal and runs the stored action.
 */
#include "game/units/weapon.h"

#include <algorithm>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"

void weapon::m_Start(GameObject& target, std::function<void()> action) {
  target_trans = target;
  ArriveAction = std::move(action);
  m_trans = gameObject();
  distanceToTarget = Vector3::Distance(transform().position(), target.transform().position());
  StartRoutine(Parabola());
}

Routine weapon::Parabola() {
  while (move_flag) {
    if (!target_trans) {
      Object::Destroy(gameObject());
      co_return;
    }
    Transform& self = transform();
    const Vector3 goal = target_trans->transform().position();
    self.LookAt(goal);
    float d = Vector3::Distance(self.position(), goal);
    // Share of the launch distance still to go, at most 1; a launch at zero distance gives 0
    // instead of dividing by it.
    const float r = distanceToTarget > 0 ? std::min(1.0f, d / distanceToTarget) : 0.0f;
    // At r = 1 the -80 is clamped to -42; at r = 0.25 the pitch is -20.
    self.SetRotation(self.rotation() * Quaternion::AngleAxis(std::clamp(-80 * r, -42.0f, 42.0f), Vector3::right));
    if (d < min_distance) move_flag = false;
    // Capped at d so a long frame cannot overshoot.
    self.SetPosition(self.position() + self.forward() * std::min(speed * Time::deltaTime, d));
    co_await NextFrame{};
  }
  // The target may have vanished during the last wait.
  if (!target_trans) {
    Object::Destroy(gameObject());
    co_return;
  }
  transform().SetPosition(target_trans->transform().position());
  Object::Destroy(gameObject(), 5.0f);
  if (ArriveAction) ArriveAction();
}

PLATFORM_COMPONENT(weapon, Behaviour, FIELD(target_trans), FIELD(speed), FIELD(min_distance),
                   FIELD(distanceToTarget), FIELD(move_flag), FIELD(m_trans))
