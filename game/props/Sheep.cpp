/*
 * Walks the sheep toward its target each frame and ends it on arrival, while a tap adds a physical
 * push. Without a target it neither walks nor is pushed.
 */
#include "game/props/Sheep.h"

#include "platform/console/Console.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

void Sheep::Update() {
  const GameObject* target = traget.Get();
  if (!target) return;
  Transform& t = transform();
  const Vector3 goal = target->transform().position();
  t.SetPosition(Vector3::MoveTowards(t.position(), goal, moveSpeed * Time::deltaTime));
  // Measured after the step, so arrival is noticed in the same frame.
  PToP = Vector3::Distance(t.position(), goal);
  if (PToP > kEatDistance) return;
  EatSheep = true;
  Console::Info("True");
  Object::Destroy(gameObject());
  ++a;
}

void Sheep::OnMouseDown() {
  Console::Info("diandaow l ");
  // The impulse is the whole offset, so a tap 10 units away pushes ten times as hard as one at 1
  // unit.
  if (rg && traget) rg->AddForce(traget->transform().position() - transform().position(), ForceMode::Impulse);
}

PLATFORM_COMPONENT(Sheep, Behaviour, FIELD(traget), FIELD(moveSpeed), FIELD(PToP), FIELD(rg))
