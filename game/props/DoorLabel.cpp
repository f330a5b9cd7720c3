/*
 * Builds a door's caption from its type and count and keeps the Text on the same object placed
 * over that door. The caption is rebuilt in every LateUpdate, so a changed count shows in the next
 * frame.
 */
#include "game/props/DoorLabel.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "game/props/Door.h"
#include "platform/camera/Camera.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

namespace {

std::string WholeCount(float count) {
  // Rounds down as the door does: 5.9 shows as "5".
  const float floored = std::floor(count);
  // A count of 0 or less (or not a number) adds or removes nothing.
  if (!(floored > 0)) return "0";
  // The cap keeps the cast within the range of long long; converting a larger float would be
  // undefined.
  return std::to_string(static_cast<long long>(std::min(floored, 1e12f)));
}

std::string Factor(float factor) {
  char digits[32];
  // Gives the shortest digits that read back as the same float, so 2 becomes "2" and 0.5 stays
  // "0.5"; 32 characters hold any float.
  const auto result = std::to_chars(digits, digits + sizeof digits, factor);
  return std::string(digits, result.ptr);
}

}  // namespace

std::string DoorLabel::Caption(const Door& door) {
  switch (door.mDoorType) {
    // Appended rather than prefixed: GCC 12 warns falsely on "+" + string.
    case Door::DoorType::Add: return std::string("+").append(WholeCount(door.mCount));
    case Door::DoorType::Decrease: return std::string("-").append(WholeCount(door.mCount));
    case Door::DoorType::Multiple: return std::string("x").append(Factor(door.mCount));
  }
  return "";
}

void DoorLabel::LateUpdate() {
  Text* text = GetComponent<Text>();
  const Door* shown = door.Get();
  const Camera* camera = Camera::main();
  if (!text) return;
  if (!shown || !camera) {
    // Only the Text is switched off, not the object, so this method keeps running and can show the
    // label again.
    text->SetEnabled(false);
    return;
  }
  const Vector3 screen = camera->WorldToScreenPoint(shown->transform().position() + offset);
  text->SetEnabled(screen.z > 0);
  text->text = Caption(*shown);
  transform().SetPosition({screen.x, screen.y, 0});
}

PLATFORM_COMPONENT(DoorLabel, Behaviour, FIELD(door), FIELD(offset))
