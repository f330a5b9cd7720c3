#pragma once
// timecount: a stopwatch label. While the enemies are on the march
// (Enemy::isGo) it adds up game time and shows it as "hh:mm:ss.mmm"; the key S
// sets it back to zero.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Text;

class timecount : public Behaviour {
 public:
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  Ref<Text> text_timeSpend;
  float timeSpend = 0;  // seconds

  void Update() override;
};
