#pragma once
// Holder of the one instance of a component class T cloned from the built-in
// template "Prefabs/" + T's name without namespace. The clone is named that
// name and kept across scene loads. Init and UnInit are for the owner of the
// manager; the framework never calls them. Main thread only.

#include <string>

#include "framework/app/TypeName.h"
#include "framework/log/Log.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"

template <class T>
class Manager : public Behaviour {
 public:
  // The instance; null, with an error logged, when the template is missing or
  // has no T.
  static T* Instance() {
    if (!_instance) _instance = CloneTemplate();
    return _instance.Get();
  }

  // Destroys the instance's scene object; the next Instance() clones anew.
  static void Destroy() {
    if (T* instance = _instance.Get()) {
      _instance.Reset();
      Object::Destroy(&instance->gameObject());
    }
  }

  virtual void Init() = 0;
  virtual void UnInit() = 0;

 protected:
  Manager() = default;

 private:
  static T* CloneTemplate() {
    const std::string name(ShortTypeName(TypeName<T>()));
    const std::string path = "Prefabs/" + name;
    const GameObject* source = Resources::Load<GameObject>(path);
    if (source == nullptr) {
      QV::Log::Error("can't load manager template at path:" + path);
      return nullptr;
    }
    GameObject& clone = Instantiate(*source);
    T* component = clone.GetComponent<T>();
    if (component == nullptr) {
      QV::Log::Error("manager template has no " + name + " component at path:" + path);
      Object::Destroy(&clone);
      return nullptr;
    }
    clone.SetName(name);
    Object::DontDestroyOnLoad(&clone);
    return component;
  }

  static inline Ref<T> _instance;
};
