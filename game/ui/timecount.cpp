/*
 * Adds up game time in timeSpend and derives the clock fields and the label from it on each
 * counted frame.
 */
#include "game/ui/timecount.h"

#include <cstdio>

#include "game/units/Enemy.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Text.h"

PLATFORM_COMPONENT(timecount, Behaviour, FIELD(hour), FIELD(minute), FIELD(second), FIELD(millisecond),
                   FIELD(text_timeSpend), FIELD(timeSpend))

void timecount::Update() {
  if (Enemy::isGo) {
    timeSpend += Time::deltaTime;
    // For example, 3725.5 seconds gives 1 hour, 2 minutes, 5 seconds and 500 milliseconds, shown
    // as "01:02:05.500".
    const int s = static_cast<int>(timeSpend);
    hour = s / 3600;
    minute = s % 3600 / 60;
    second = s % 60;
    millisecond = static_cast<int>((timeSpend - static_cast<float>(s)) * 1000);
    if (text_timeSpend) {
      char shown[32];
      std::snprintf(shown, sizeof shown, "%02d:%02d:%02d.%03d", hour, minute, second, millisecond);
      text_timeSpend->text = shown;
    }
  }
  // Works while the march is stopped too, but the label then keeps its old text until counting
  // resumes.
  if (Input::GetKeyDown(KeyCode::S)) timeSpend = 0;
}
