/*
 * Drives a TouchMoveTest component with simulated presses, drags and releases, and checks the
 * markers it leaves in currPath and, once released, in lastPath. The fixture aims the shared event
 * with PointAt and then calls the handler itself, so no frame has to run between steps. A press
 * has to come before a drag, because the drag extends a path from its last marker.
 */
#include <gtest/gtest.h>

#include "game/ui/TouchMoveTest.h"
#include "game/units/Player.h"
#include "game/units/WarriorManager.h"
#include "tests/game/ui/TouchFixture.h"

namespace {

class TouchMoveTestFixture : public TouchFixture {
 public:
  TouchMoveTestFixture() {
    GameObject& surface = GameObject::Create("InputSurface");
    touch = &surface.AddComponent<TouchMoveTest>();
    touch->MovePos = marker;
  }
  void Press(const Vector3& world) {
    PointAt(world);
    touch->OnPointerDown(event);
  }
  void Release(const Vector3& world) {
    PointAt(world, false);
    touch->OnPointerUp(event);
  }
  TouchMoveTest* touch = nullptr;
};

TEST_F(TouchMoveTestFixture, NoSquadLimitNoLockNoObstacleTest) {
  SetSquad(0);
  Press({-8, 0, 10});
  DragTo(*touch, {-8, 0, 10}, {9, 0, 10}, 68);
  // -4 + 4 lands inside the obstacle: without the obstacle test it is placed.
  ASSERT_EQ(touch->currPath.size(), 5u);
  // Markers stand 4 apart from x = -8, so index 2 is at -8 + 4 + 4 = 0. The fifth is at 8, and a
  // sixth at 12 would lie past the finger at 9.
  EXPECT_NEAR(touch->currPath[2]->transform().position().x, 0.0f, 1e-3f);
  Release({9, 0, 10});
  EXPECT_EQ(touch->lastPath.size(), 5u);

  Press({-8, 0, 0});
  Release({-8, 0, 0});
  EXPECT_EQ(touch->lastPath.size(), 1u) << "a second path, without any unlock";
}

TEST_F(TouchMoveTestFixture, PressesAfterTheFirstStepFromTheLastMarker) {
  Press({-6, 0, 2});
  Press({6, 0, 2});  // far away: the point goes dir on toward the finger
  ASSERT_EQ(touch->currPath.size(), 2u);
  // One step of 4 from the first marker gives -6 + 4 = -2, not the pressed x of 6.
  EXPECT_NEAR(touch->currPath[1]->transform().position().x, -2.0f, 1e-3f);
  EXPECT_EQ(touch->currPath[1]->transform().position().y, 0.0f);
}

TEST_F(TouchMoveTestFixture, DragWithoutAMarkerPlacesNothing) {
  DragTo(*touch, {-6, 0, 2}, {6, 0, 2});
  EXPECT_TRUE(touch->currPath.empty());
}

TEST_F(TouchMoveTestFixture, ReleaseWithAnEmptyPathCommitsAnEmptyPath) {
  SetSquad(2);
  Press({-6, 0, 2});
  Release({-6, 0, 2});
  // A Ref turns false when its object is destroyed, so it still shows the cleanup after lastPath
  // has dropped the marker.
  const Ref<GameObject> first = touch->lastPath.front();
  Release({0, 0, 2});
  EXPECT_TRUE(touch->lastPath.empty()) << "the empty path became the previous one";
  runtime->RunFor(2.1f);
  EXPECT_FALSE(first) << "the path before it was cleaned up";
  for (const auto& warrior : director->WarriorManager_->players)
    EXPECT_EQ(warrior->NavigationPos->name(), "pos") << "the empty list moved nobody anew";
}

}  // namespace
