#pragma once
// TouchPath: what the two path-drawing components (TouchMove and its test
// variant TouchMoveTest) share. The fields of a drawn path, the ground hit
// under the pointer, marker placement, and the commit that hands the markers
// to the squad and hides them again once the warriors have set off.

#include <optional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/math/Vector3.h"
#include "platform/ui/EventHandlers.h"

class TouchPath : public Behaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
 public:
  Ref<GameObject> MovePos;  // template of a path marker
  float dir = 4;            // marker spacing, and the least distance a new point keeps from Pos
  // The drawing position: where the last marker (or candidate) went. It starts
  // far off the field so that the very first point passes the distance test.
  Vector3 Pos{100, 100, 100};
  std::vector<Ref<GameObject>> currPath;  // the path being drawn
  std::vector<Ref<GameObject>> lastPath;  // the path committed before

  static constexpr int kGroundLayer = 0;

 protected:
  TouchPath() = default;

  struct GroundHit {
    std::optional<Vector3> point;  // set when the first thing hit is on the ground layer
    bool anything = false;         // the ray hit something at all
  };
  // The point where the main camera's ray through the pointer first hits
  // something, when that is on the ground layer.
  [[nodiscard]] GroundHit GroundPoint() const;
  // Whether a point lies more than dir from Pos.
  [[nodiscard]] bool FarFromPos(const Vector3& point) const;
  // Pos moved dir toward P, measured from the last marker of the path.
  [[nodiscard]] Vector3 StepToward(const Vector3& P) const;
  // Clones a marker at Pos and appends it to the path.
  void PlaceMarker();
  // Hands the path to the squad, starts the clean-up and keeps the markers as
  // the previous path. An empty path hands over an empty list.
  void CommitPath();

 private:
  // Hides the previous path (and destroys it a second later) and the committed
  // one, a second after the commit.
  Routine CleanUp(std::vector<Ref<GameObject>> previous, std::vector<Ref<GameObject>> committed);
};
