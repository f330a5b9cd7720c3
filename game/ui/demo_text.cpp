/*
 * Places one object from the summed positions of others and reports pointer events on the console.
 */
#include "game/ui/demo_text.h"

#include "platform/console/Console.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"

PLATFORM_COMPONENT(demo_text, Behaviour, FIELD(poslist), FIELD(po3))

void demo_text::Test() {
  Vector3 sum;
  for (const Ref<GameObject>& point : poslist)
    if (point) sum = sum + point->transform().position();
  // The divisor is fixed and unset entries add nothing: two points at x = 3 and x = 6 put po3 at x
  // = 3.
  if (po3) po3->transform().SetPosition(sum / 3.0f);
}

void demo_text::OnPointerDown(PointerEventData&) { Console::Error("OnPointerDown"); }
void demo_text::OnPointerEnter(PointerEventData&) { Console::Error("OnPointerEnter"); }
void demo_text::OnPointerUp(PointerEventData&) { Console::Error("OnPointerUp"); }
