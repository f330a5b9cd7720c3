/*
 * Gathers the active doors below its object once, at start, and later deactivates those that still
 * exist.
 */
#include "game/props/DoorManager.h"

#include "game/props/Door.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"

void DoorManager::Start() {
  // Adds to the doors already listed by the scene.
  for (Door* door : gameObject().GetComponentsInChildren<Door>(false)) mDoors.emplace_back(door);
}

void DoorManager::HideAllDoor() {
  for (const Ref<Door>& door : mDoors)
    if (door) door->gameObject().SetActive(false);
}

PLATFORM_COMPONENT(DoorManager, Behaviour, FIELD(mDoors))
