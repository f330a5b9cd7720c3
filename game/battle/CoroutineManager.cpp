/*
 * Keeps one shared host component and starts routines on it for code that has no component of its
 * own.
 */
#include "game/battle/CoroutineManager.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"

CoroutineManager::CoroutineManager() { Host(); }

CoroutineManagerHost& CoroutineManager::Host() {
  // Also true once the Ref no longer holds a live host, which is then made anew.
  if (!host_) {
    GameObject& go = GameObject::Create("CoroutineMangaer");
    host_ = go.AddComponent<CoroutineManagerHost>();
    Object::DontDestroyOnLoad(&go);
  }
  return *host_;
}

Ref<Coroutine> CoroutineManager::DoCoroutine(Routine routine) { return Host().StartRoutine(std::move(routine)); }

PLATFORM_COMPONENT(CoroutineManagerHost, Behaviour)
