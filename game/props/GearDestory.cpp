#include "game/props/GearDestory.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

void GearDestory::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Player")) return;
  // The destroy is deferred: a second warrior in the same frame must not count.
  SetEnabled(false);
  if (gearObject) Object::Destroy(*gearObject);
  if (brokenGear) brokenGear->SetActive(true);
  Object::Destroy(gameObject());
}

PLATFORM_COMPONENT(GearDestory, Behaviour, FIELD(gearObject), FIELD(brokenGear))
