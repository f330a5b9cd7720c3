#pragma once
// A field for the path-drawing tests: a camera looking down on a ground box
// (layer 0, top at y = 0) with an obstacle (layer 8) and a unit (layer 9), a
// battle director that is never woken (only its bastion and squad are read),
// and a path marker template. The pointer is moved through Input's injection.

#include <vector>

#include "game/battle/PlayerManager.h"
#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/ui/PointerEventData.h"
#include "tests/support/TestRuntime.h"

class TouchFixture : public RuntimeTest {
 public:
  TouchFixture();
  ~TouchFixture() override;

  // Replaces the squad with n warriors (inactive: only their count and targets matter).
  void SetSquad(int n);
  // The pointer over a world point (or a screen point), applied by one frame.
  void PointAt(const Vector3& world, bool down = true);
  void PointAtScreen(const Vector2& screen, bool down = true);
  // Drags the pointer from one point to another in small moves, sending a
  // drag to `handler` after each.
  template <class Handler>
  void DragTo(Handler& handler, const Vector3& from, const Vector3& to, int moves = 40) {
    for (int i = 1; i <= moves; ++i) {
      PointAt(from + (to - from) * (float(i) / float(moves)));
      handler.OnDrag(event);
    }
  }

  [[nodiscard]] static std::vector<Vector3> Positions(const std::vector<Ref<GameObject>>& markers);
  // Ground point under a screen point, for choosing points on screen.
  [[nodiscard]] Vector2 ScreenOf(const Vector3& world) const;

  static constexpr Vector3 kObstacle{0, 0.5f, 10};  // a 2 x 1 x 2 box
  static constexpr Vector3 kUnit{4, 1, 2};          // a sphere of radius 1

  Camera* camera = nullptr;
  GameObject* bastion = nullptr;
  PlayerManager* director = nullptr;
  Ref<GameObject> marker;
  PointerEventData event;
};
