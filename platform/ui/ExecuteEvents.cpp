/*
 * Holds the non-template helpers behind event sending: who may receive, the step to the parent,
 * and error reporting.
 */
#include "platform/ui/ExecuteEvents.h"

#include "platform/console/Console.h"

bool ExecuteEvents::CanReceive(const Component& component) {
  // A Behaviour has its own enabled flag; other components depend on their object alone.
  if (auto* behaviour = dynamic_cast<const Behaviour*>(&component)) return behaviour->isActiveAndEnabled();
  return component.gameObject().activeInHierarchy();
}

GameObject* ExecuteEvents::Parent(const GameObject& go) {
  Transform* parent = go.transform().parent();
  return parent ? &parent->gameObject() : nullptr;
}

void ExecuteEvents::ReportException(const Component& handler, const std::string& what) {
  Console::Error("EventSystem: a handler on \"" + handler.name() + "\" threw: " + what);
}
