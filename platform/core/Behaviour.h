#pragma once
// Behaviour: a component with an enabled flag and the lifecycle hooks the
// runtime calls (see Runtime.h for the frame order).

#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Collider;
class Collision;
class Coroutine;
class Routine;

class Behaviour : public Component {
 public:
  // Which per-frame hooks a class overrides, found at compile time, so that
  // the frame calls only those.
  enum Hooks : unsigned char { kUpdate = 1, kLateUpdate = 2 };
  template <class T>
  static constexpr unsigned char HooksOf() {
    unsigned char hooks = 0;
    if (!std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>) hooks |= kUpdate;
    if (!std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>) hooks |= kLateUpdate;
    return hooks;
  }

  [[nodiscard]] bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  [[nodiscard]] bool isActiveAndEnabled() const;

  // Starts a stepped routine hosted by this behaviour. It runs at once until its
  // first wait, and stops when the host is destroyed or deactivated.
  Ref<Coroutine> StartRoutine(Routine routine);
  void StopRoutine(const Ref<Coroutine>& routine);
  void StopAllRoutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider& other) { (void)other; }
  virtual void OnCollisionEnter(Collision& collision) { (void)collision; }
  virtual void OnMouseDown() {}
  virtual void OnBecameVisible() {}
  virtual void OnApplicationPause(bool paused) { (void)paused; }
  virtual void OnApplicationQuit() {}

 private:
  friend class Runtime;
  friend class GameObject;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  unsigned char hooks_ = kUpdate | kLateUpdate;
  bool startQueued_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool updateReady_ = false;    // started, enabled and active: gets Update
  int updateSlot_ = -1;         // index in the runtime's Update list
  int lateUpdateSlot_ = -1;     // index in the runtime's LateUpdate list
};
