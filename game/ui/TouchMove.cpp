/*
 * Turns pointer events into path markers under the game's limits. Press and drag both go through
 * AcceptedPoint, the obstacle test and PlaceMarker. Release commits the path and sets HasSet,
 * after which AcceptedPoint refuses every point until the lock is cleared.
 */
#include "game/ui/TouchMove.h"

#include "game/battle/PlayerManager.h"
#include "game/units/WarriorManager.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Text.h"

PLATFORM_COMPONENT(TouchMove, TouchPath, FIELD(HasSet), FIELD(mReason))

namespace {

constexpr float kReasonRise = 70;  // pixels above the finger, so the finger does not hide it

std::size_t SquadSize() {
  const PlayerManager* director = PlayerManager::_Instantiate.Get();
  // Without a director or squad the size is 0, so no point is accepted.
  return director != nullptr && director->WarriorManager_ ? director->WarriorManager_->players.size() : 0;
}

}  // namespace

std::optional<Vector3> TouchMove::AcceptedPoint() {
  if (HasSet) return std::nullopt;
  GroundHit hit = GroundPoint();
  if (!hit.point) {
    // A full path gives no reason, since a better spot would not get a marker either.
    if (currPath.size() < SquadSize()) Tell(hit.anything ? kNotGround : kOffField);
    return std::nullopt;
  }
  // With five warriors the fifth marker passes at size 4 and a sixth is refused at size 5.
  if (currPath.size() >= SquadSize() || !FarFromPos(*hit.point)) return std::nullopt;
  return hit.point;
}

void TouchMove::Tell(const char* reason) {
  if (!mReason) return;
  mReason->text = reason;
  const Vector3 finger = Input::mousePosition();
  mReason->transform().SetPosition({finger.x, finger.y + kReasonRise, 0});
  mReason->gameObject().SetActive(true);
  // Unscaled, so the label also expires while game time stands still.
  reasonUntil_ = Time::unscaledTime + kReasonSeconds;
}

void TouchMove::Untell() {
  if (mReason && mReason->gameObject().activeSelf()) mReason->gameObject().SetActive(false);
}

void TouchMove::LateUpdate() {
  if (Time::unscaledTime >= reasonUntil_) Untell();
}

bool TouchMove::NearObstacle(const Vector3& point) {
  return Physics::CheckSphere(point, kObstacleClearance, kObstacleMask);
}

void TouchMove::OnPointerDown(PointerEventData&) {
  const std::optional<Vector3> P = AcceptedPoint();
  if (!P) return;
  if (NearObstacle(*P)) {
    Tell(kBlocked);
    return;
  }
  Pos = Vector3(P->x, 0, P->z);
  PlaceMarker();
  Untell();
}

void TouchMove::OnDrag(PointerEventData&) {
  const std::optional<Vector3> P = AcceptedPoint();
  if (!P) return;
  // The first marker goes where the finger is; later ones advance by dir, so a fast drag does not
  // stretch the spacing.
  Pos = currPath.empty() ? *P : StepToward(*P);
  if (NearObstacle(Pos)) {  // Pos keeps the candidate: the path gets a gap
    Tell(kBlocked);
    return;
  }
  Pos.y = 0;
  PlaceMarker();
  Untell();
}

void TouchMove::OnPointerUp(PointerEventData&) {
  Untell();
  // A touch that placed nothing leaves the lock open for another try.
  if (currPath.empty() || HasSet) return;
  CommitPath();
  HasSet = true;
}
