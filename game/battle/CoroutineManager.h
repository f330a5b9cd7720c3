#pragma once
// CoroutineManager: runs stepped routines for classes that are not components
// (the squad manager) on a host object that outlives scene loads. The first
// use creates the host object "CoroutineMangaer".

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

class CoroutineManagerHost : public Behaviour {};

class CoroutineManager {
 public:
  // Brings up the host when there is none.
  CoroutineManager();

  static Ref<Coroutine> DoCoroutine(Routine routine);
  // The host, created on first use (and again in a new runtime).
  static CoroutineManagerHost& Host();

 private:
  static inline Ref<CoroutineManagerHost> host_;
};
