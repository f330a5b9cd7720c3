#include "game/ui/TouchMove.h"

#include "game/battle/PlayerManager.h"
#include "game/units/WarriorManager.h"
#include "platform/core/ClassRegistry.h"
#include "platform/physics/Physics.h"

PLATFORM_COMPONENT(TouchMove, TouchPath, FIELD(HasSet))

namespace {

std::size_t SquadSize() {
  const PlayerManager* director = PlayerManager::_Instantiate.Get();
  return director != nullptr && director->WarriorManager_ ? director->WarriorManager_->players.size() : 0;
}

}  // namespace

std::optional<Vector3> TouchMove::AcceptedPoint() const {
  if (HasSet) return std::nullopt;
  std::optional<Vector3> point = GroundPoint();
  if (!point || currPath.size() >= SquadSize() || !FarFromPos(*point)) return std::nullopt;
  return point;
}

bool TouchMove::NearObstacle(const Vector3& point) {
  return Physics::CheckSphere(point, kObstacleClearance, kObstacleMask);
}

void TouchMove::OnPointerDown(PointerEventData&) {
  const std::optional<Vector3> P = AcceptedPoint();
  if (!P || NearObstacle(*P)) return;
  Pos = Vector3(P->x, 0, P->z);
  PlaceMarker();
}

void TouchMove::OnDrag(PointerEventData&) {
  const std::optional<Vector3> P = AcceptedPoint();
  if (!P) return;
  Pos = currPath.empty() ? *P : StepToward(*P);
  if (NearObstacle(Pos)) return;  // Pos keeps the candidate: the path gets a gap
  Pos.y = 0;
  PlaceMarker();
}

void TouchMove::OnPointerUp(PointerEventData&) {
  if (currPath.empty() || HasSet) return;
  CommitPath();
  HasSet = true;
}
