#pragma once
// GameManager: holds the failure flag of the timing challenge, set by
// UIManager and read by the race props.

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

class GameManager : public Behaviour {
 public:
  Ref<GameObject> loseUiObject;
  static inline bool isFall = false;
};
