#pragma once
// ExecuteEvents: sends a pointer event to the handlers of one object, or to
// the nearest object up a hierarchy that handles it. The event system uses
// it; components use it to pass an event on to their parents:
//
//   ExecuteEvents::ExecuteHierarchy(parent, data, &IPointerDownHandler::OnPointerDown);
//
// A handler receives events while it can: a Behaviour when it is enabled and
// its object active, any other component while its object is active. An
// exception thrown by a handler is written to the console as an error and the
// remaining handlers still run.

#include <exception>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/ui/EventHandlers.h"
#include "platform/ui/PointerEventData.h"

class ExecuteEvents {
 public:
  template <class Handler>
  using Method = void (Handler::*)(PointerEventData&);

  // Whether the object has a handler of this kind that can receive events.
  template <class Handler>
  [[nodiscard]] static bool CanHandle(const GameObject& target) {
    for (const auto& component : target.components())
      if (dynamic_cast<Handler*>(component.get()) && CanReceive(*component)) return true;
    return false;
  }

  // Calls method on every handler of target; false when it has none.
  template <class Handler>
  static bool Execute(GameObject* target, PointerEventData& data, Method<Handler> method) {
    if (!target) return false;
    std::vector<Ref<Component>> handlers;
    for (const auto& component : target->components())
      if (dynamic_cast<Handler*>(component.get()) && CanReceive(*component)) handlers.emplace_back(component.get());
    // Handlers may destroy or disable one another: each is checked again.
    for (const Ref<Component>& ref : handlers) {
      Component* component = ref.Get();
      if (!component || !CanReceive(*component)) continue;
      try {
        (dynamic_cast<Handler*>(component)->*method)(data);
      } catch (const std::exception& error) {
        ReportException(*component, error.what());
      }
    }
    return !handlers.empty();
  }

  // The nearest object from start upwards (start included) with a handler.
  template <class Handler>
  [[nodiscard]] static GameObject* GetEventHandler(GameObject* start) {
    for (GameObject* go = start; go; go = Parent(*go))
      if (CanHandle<Handler>(*go)) return go;
    return nullptr;
  }

  // Sends the event to GetEventHandler(start); returns that object or nullptr.
  template <class Handler>
  static GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& data, Method<Handler> method) {
    GameObject* target = GetEventHandler<Handler>(start);
    if (target) Execute<Handler>(target, data, method);
    return target;
  }

 private:
  static bool CanReceive(const Component& component);
  static GameObject* Parent(const GameObject& go);
  static void ReportException(const Component& handler, const std::string& what);
};
