#pragma once
// Holder of the one instance of a component class T (T derives from
// SingletonMono<T>).
//
// Instance() creates, when there is none (or its scene object was destroyed), a
// root scene object named after T without its namespace ("PoolManager") with a
// T on it. The first T created, by Instance() or by a scene, becomes the
// instance and is kept across scene loads; later ones stay plain components.
// Subclasses that extend Awake call SingletonMono<T>::Awake() first. Main
// thread only.

#include <string>

#include "framework/app/TypeName.h"
#include "platform/core/GameObject.h"

template <class T>
class SingletonMono : public Behaviour {
 public:
  static T& Instance() {
    if (!_instance) {
      GameObject& host = GameObject::Create(std::string(ShortTypeName(TypeName<T>())));
      T& created = host.AddComponent<T>();
      // Awake waits while a scene is being wired; the new component is the instance all the same.
      if (!_instance) static_cast<SingletonMono&>(created).BecomeInstance();
    }
    return *_instance;
  }

  // Destroys the instance's scene object; the next Instance() creates a fresh one.
  static void Destroy() {
    if (T* instance = _instance.Get()) {
      _instance.Reset();
      Object::Destroy(&instance->gameObject());
    }
  }

  virtual void Show() { gameObject().SetActive(true); }
  virtual void Hide() { gameObject().SetActive(false); }

 protected:
  SingletonMono() = default;

  void Awake() override {
    if (!_instance) BecomeInstance();
  }

 private:
  void BecomeInstance() {
    _instance = static_cast<T*>(this);
    Object::DontDestroyOnLoad(&gameObject());
  }

  static inline Ref<T> _instance;
};
