/*
 * Animates a drawing hint by projecting world points onto the interface. Each LateUpdate asks
 * Wanted, lets Show switch the objects when the answer changes, and then places the finger and the
 * dots. done_ latches once HasSet is seen, so clearing that lock later does not bring the hint
 * back.
 */
#include "game/ui/PathHint.h"

#include <algorithm>
#include <cmath>

#include "game/battle/PlayerManager.h"
#include "game/ui/TouchMove.h"
#include "game/units/EnemyManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

PLATFORM_COMPONENT(PathHint, Behaviour, FIELD(touch), FIELD(hand), FIELD(trail), FIELD(period), FIELD(from),
                   FIELD(length))

namespace {
constexpr float kStrokeShare = 0.75f;  // of the period the finger moves; the rest it rests at the end
}  // namespace

bool PathHint::Wanted() {
  const PlayerManager* director = PlayerManager::_Instantiate.Get();
  if (done_ || !touch || director == nullptr || !director->Bastion) return false;
  if (touch->HasSet) {
    done_ = true;
    return false;
  }
  return director->Level == 1 && touch->currPath.empty() && Time::timeScale > 0;
}

void PathHint::Show(bool shown) {
  // shown_ starts true so that the first unwanted frame really hides the objects.
  if (shown == shown_) return;
  shown_ = shown;
  if (hand) hand->gameObject().SetActive(shown);
  for (const Ref<RectTransform>& dot : trail)
    if (dot) dot->gameObject().SetActive(shown);
}

void PathHint::LateUpdate() {
  const Camera* camera = Camera::main();
  const bool wanted = Wanted() && camera != nullptr;
  Show(wanted);
  if (!wanted) return;
  const Vector3 bastion = PlayerManager::_Instantiate->Bastion->transform().position();
  Vector3 along = EnemyManager::mStartPos - bastion;
  // Flattened before normalising, so from and length measure ground distance.
  along.y = 0;
  along = Vector3::Normalize(along);
  auto onScreen = [&](float share) {
    const Vector3 at = Vector3(bastion.x, 0, bastion.z) + along * (from + length * share);
    const Vector3 screen = camera->WorldToScreenPoint(at);
    return Vector3(screen.x, screen.y, 0);
  };
  // With period 2, at 0.75 s the phase is 0.375 and the share 0.5; from 1.5 s the share stays 1
  // until the next stroke.
  const float phase = std::fmod(Time::unscaledTime, period) / period;
  const float share = std::min(phase / kStrokeShare, 1.0f);
  if (hand) hand->SetPosition(onScreen(share));
  for (std::size_t i = 0; i < trail.size(); ++i) {
    if (!trail[i]) continue;
    // Three dots get the shares 0.25, 0.5 and 0.75, leaving both ends of the stroke free.
    const float dotShare = float(i + 1) / float(trail.size() + 1);
    trail[i]->gameObject().SetActive(dotShare <= share);
    trail[i]->SetPosition(onScreen(dotShare));
  }
}
