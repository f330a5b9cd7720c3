#pragma once
// GearDestory: a breakable gear. The first warrior (tag "Player") to enter its
// trigger volume breaks it: the intact gear is destroyed, the broken one shown,
// and this component's own object destroyed, so it reacts once. Keep it on an
// object of its own, apart from brokenGear, which must outlive it.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class GearDestory : public Behaviour {
 public:
  Ref<GameObject> gearObject;  // the intact gear
  Ref<GameObject> brokenGear;  // the broken gear, inactive at first

  void OnTriggerEnter(Collider& other) override;
};
