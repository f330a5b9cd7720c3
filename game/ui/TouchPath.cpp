/*
 * Supplies the steps a path is drawn with, from the ground ray to the commit. Pos and currPath
 * carry the state between calls, and PlaceMarker uses whatever Pos holds, so callers set it first.
 * CommitPath passes the markers to the squad and moves them to lastPath, while a routine tidies up
 * on its own copies.
 */
#include "game/ui/TouchPath.h"

#include "game/battle/PlayerManager.h"
#include "game/units/WarriorManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"

PLATFORM_CLASS(TouchPath, "TouchPath", Behaviour, FIELD(MovePos), FIELD(dir), FIELD(Pos), FIELD(currPath),
               FIELD(lastPath))

namespace {

constexpr float kHideAfter = 1;     // seconds the committed markers stay visible
constexpr float kDestroyAfter = 1;  // seconds hidden markers of the previous path live on

// Mean position of the markers that still exist, or nullopt when none does.
std::optional<Vector3> MeanPosition(const std::vector<Ref<GameObject>>& markers) {
  Vector3 sum;
  int count = 0;
  for (const auto& marker : markers) {
    if (!marker) continue;
    sum += marker->transform().position();
    ++count;
  }
  if (count == 0) return std::nullopt;
  return sum / float(count);
}

}  // namespace

TouchPath::GroundHit TouchPath::GroundPoint() const {
  const Camera* camera = Camera::main();
  if (camera == nullptr) return {};
  RaycastHit hit;
  if (!Physics::Raycast(camera->ScreenPointToRay(Input::mousePosition()), hit)) return {};
  // An object in front of the ground refuses the point, but the flag lets the caller tell this
  // from a miss.
  if (hit.gameObject()->layer() != kGroundLayer) return {std::nullopt, true};
  return {hit.point, true};
}

bool TouchPath::FarFromPos(const Vector3& point) const { return Vector3::Distance(point, Pos) > dir; }

Vector3 TouchPath::StepToward(const Vector3& P) const {
  // currPath must not be empty, as back() would be undefined; Pos stands in for a marker that no
  // longer exists.
  const Vector3 last = currPath.back() ? currPath.back()->transform().position() : Pos;
  return Pos + Vector3::Normalize(P - last) * dir;
}

void TouchPath::PlaceMarker() {
  if (!MovePos) return;
  GameObject& marker = Instantiate(*MovePos);
  marker.transform().SetPosition(Pos);
  currPath.emplace_back(marker);
}

void TouchPath::CommitPath() {
  PlayerManager* director = PlayerManager::_Instantiate.Get();
  if (director != nullptr && director->Bastion && director->WarriorManager_) {
    const Vector3 B = director->Bastion->transform().position();
    const Vector3 M = MeanPosition(currPath).value_or(B);
    // With the bastion at the origin and a mean of (3, 1, 4), nor is (3, 0, 4) and the distance 5.
    // With no markers M equals B, and both are zero.
    const Vector3 nor(M.x - B.x, 0, M.z - B.z);
    director->WarriorManager_->Move(currPath, nor, nor.magnitude());
  }
  // Must come before the move below, which empties the lists it copies from.
  StartRoutine(CleanUp(lastPath, currPath));
  lastPath = std::move(currPath);
  currPath.clear();
}

// Taken by value because the members change while the routine waits.
Routine TouchPath::CleanUp(std::vector<Ref<GameObject>> previous, std::vector<Ref<GameObject>> committed) {
  co_await WaitForSeconds{kHideAfter};
  for (const auto& marker : previous) {
    if (!marker) continue;
    marker->SetActive(false);
    Object::Destroy(marker.Get(), kDestroyAfter);
  }
  // Only hidden here; the next commit passes these markers in as previous and destroys them.
  for (const auto& marker : committed)
    if (marker) marker->SetActive(false);
}
