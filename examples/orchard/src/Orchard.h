#pragma once
// Orchard: drops apples from a row of trees. The apple template is loaded by
// its logical path through the resource system, its clones come from a
// named pool, and each drop is scheduled on the framework's delay clock.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Basket;
class GameObject;

class Orchard : public Behaviour {
 public:
  std::string applePath = "Fruit/Apple";
  float interval = 0.7f;  // seconds between drops
  float treeHeight = 8;
  float rowHalfWidth = 5;
  Ref<Basket> basket;

  void Start() override;

  static constexpr const char* kPool = "apple";

 private:
  void OnTemplate(GameObject* apple);
  void ScheduleDrop();
  void Drop();
  int drops_ = 0;
};
