/*
 * Swings three parts by turning them a little each frame and flipping the sign of their stored
 * speed at the limits.
 */
#include "game/props/Bull.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

void Bull::Update() {
  Swing(part01.Get(), Axis::Y, speed01, Angles01);
  Swing(part02.Get(), Axis::Z, speed02, Angles02);
  Swing(part03.Get(), Axis::Z, speed03, Angles03);
}

void Bull::Swing(GameObject* part, Axis axis, float& speed, float angles) {
  if (!part) return;
  Transform& t = part->transform();
  const Vector3 about = axis == Axis::Y ? Vector3::up : Vector3::forward;
  t.Rotate(about * (speed * Time::deltaTime), Space::Self);
  const Vector3 euler = t.localEulerAngles();
  // With angles 90, a step to 90.01 flips the speed, and a step back to -0.01 reads 359.99 and
  // flips it again.
  if ((axis == Axis::Y ? euler.y : euler.z) >= angles) speed = -speed;
}

PLATFORM_COMPONENT(Bull, Behaviour, FIELD(part01), FIELD(part02), FIELD(part03), FIELD(speed01), FIELD(Angles01),
                   FIELD(speed02), FIELD(Angles02), FIELD(speed03), FIELD(Angles03))
