/*
 * Switches a behaviour on and off and passes its routines to the current runtime, with the
 * behaviour itself as their host.
 */
#include "platform/core/Behaviour.h"

#include "platform/console/Console.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Runtime.h"

// The flag changes before the runtime is told. Before Awake, or on an inactive object, enabling
// merely sets the flag; disabling reaches the runtime just when OnEnable has run.
void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Runtime& runtime = Runtime::Current();
  if (enabled) {
    if (awoken_ && gameObject().activeInHierarchy()) runtime.EnableBehaviour(*this);
  } else if (enabledCalled_) {
    runtime.DisableBehaviour(*this);
  }
}

bool Behaviour::isActiveAndEnabled() const { return enabled_ && gameObject().activeInHierarchy(); }

Ref<Coroutine> Behaviour::StartRoutine(Routine routine) {
  if (!gameObject().activeInHierarchy()) {
    Console::Error("Coroutine couldn't be started because the game object '" + name() + "' is inactive!");
    return {};
  }
  return Runtime::Current().routines().Start(std::move(routine), *this);
}

void Behaviour::StopRoutine(const Ref<Coroutine>& routine) { Runtime::Current().routines().Stop(routine); }

void Behaviour::StopAllRoutines() { Runtime::Current().routines().StopAll(*this); }
