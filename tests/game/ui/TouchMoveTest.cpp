/*
 * Checks which points TouchMove accepts for a path, how it spaces the markers, and what a commit
 * does with them. The tests place the pointer with PointAt, which runs a frame, and then call the
 * pointer handlers themselves. While a path is drawn its markers gather in currPath, and Pos keeps
 * the drawing position. Lifting the pointer moves them to lastPath, gives the warriors their
 * targets and sets HasSet, which blocks input until it is cleared.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "game/ui/TouchMove.h"
#include "game/units/Player.h"
#include "game/units/WarriorManager.h"
#include "platform/core/Transform.h"
#include "tests/game/ui/TouchFixture.h"

namespace {

// The size check returns from this helper only; it keeps the loop within both lists, but the
// calling test goes on. Heights must match exactly, while x and z get a small tolerance for the
// way through the screen and back.
void ExpectPath(const std::vector<Vector3>& actual, const std::vector<Vector3>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) {
    EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << "marker " << i;
    EXPECT_EQ(actual[i].y, 0.0f) << "marker " << i;
    EXPECT_NEAR(actual[i].z, expected[i].z, 1e-3f) << "marker " << i;
  }
}

class TouchMoveFixture : public TouchFixture {
 public:
  TouchMoveFixture() {
    GameObject& surface = GameObject::Create("InputSurface");
    touch = &surface.AddComponent<TouchMove>();
    touch->MovePos = marker;
    director->mTouchMove = touch;
  }
  // Each handler is called after the frame that applied its pointer state, so a path is committed
  // after the tap's last frame.
  void Tap(const Vector3& world) {
    PointAt(world);
    touch->OnPointerDown(event);
    PointAt(world, false);
    touch->OnPointerUp(event);
  }
  TouchMove* touch = nullptr;
};

// The acceptance test on a pointer down: each rule on its own rejects the point.
struct AcceptanceCase {
  std::string name;
  std::function<void(TouchMoveFixture&)> setup;
  Vector3 point;
  bool accepted;
};

class TouchAcceptanceTest : public TouchMoveFixture, public testing::WithParamInterface<AcceptanceCase> {};

TEST_P(TouchAcceptanceTest, PointerDown) {
  const AcceptanceCase& c = GetParam();
  SetSquad(3);
  // Runs after the squad of three is set, so that a case can replace it, as the one with an empty
  // squad does.
  c.setup(*this);
  // Taken after the setup, because some cases move the drawing position themselves.
  const Vector3 before = touch->Pos;
  PointAt(c.point);
  touch->OnPointerDown(event);
  if (c.accepted) {
    ExpectPath(Positions(touch->currPath), {{c.point.x, 0, c.point.z}});
    EXPECT_EQ(touch->Pos, Vector3(c.point.x, 0, c.point.z));
  } else {
    EXPECT_TRUE(touch->currPath.empty());
    EXPECT_EQ(touch->Pos, before) << "a rejected point leaves the drawing position";
  }
}

const Vector3 kOpen{2, 0, 5};

// Pairs of cases close in on the limits. From z = 5, a last position at 8.9 is 3.9 away and
// rejects, one at 9.1 is 4.1 away and accepts. The obstacle's side is at x = 1: a point 0.2 from
// it is refused, one 0.4 from it is taken.
INSTANTIATE_TEST_SUITE_P(
    Rules, TouchAcceptanceTest,
    testing::Values(
        AcceptanceCase{"OpenGround", [](TouchMoveFixture&) {}, kOpen, true},
        AcceptanceCase{"Locked", [](TouchMoveFixture& f) { f.touch->HasSet = true; }, kOpen, false},
        // Past the far end of the ground: the ray meets nothing.
        AcceptanceCase{"NoHit", [](TouchMoveFixture&) {}, Vector3{0, 0, 200}, false},
        AcceptanceCase{"WrongLayer", [](TouchMoveFixture&) {}, TouchFixture::kUnit, false},
        AcceptanceCase{"EmptySquad", [](TouchMoveFixture& f) { f.SetSquad(0); }, kOpen, false},
        AcceptanceCase{"TooClose", [](TouchMoveFixture& f) { f.touch->Pos = {2, 0, 8.9f}; }, kOpen, false},
        AcceptanceCase{"JustFarEnough", [](TouchMoveFixture& f) { f.touch->Pos = {2, 0, 9.1f}; }, kOpen, true},
        AcceptanceCase{"NearObstacle", [](TouchMoveFixture&) {}, Vector3{1.2f, 0, 10}, false},
        AcceptanceCase{"ClearOfObstacle", [](TouchMoveFixture&) {}, Vector3{1.4f, 0, 10}, true}),
    [](const testing::TestParamInfo<AcceptanceCase>& info) { return info.param.name; });

TEST_F(TouchMoveFixture, DragPlacesMarkersDirApartUpToTheSquadSize) {
  SetSquad(3);
  PointAt({-6, 0, 2});
  touch->OnPointerDown(event);
  // 80 moves over 20 units are 0.25 each, yet the markers stand 4 apart. A fourth would be due at
  // x = 6, but the squad has three warriors.
  DragTo(*touch, {-6, 0, 2}, {14, 0, 2}, 80);
  ExpectPath(Positions(touch->currPath), {{-6, 0, 2}, {-2, 0, 2}, {2, 0, 2}});
}

TEST_F(TouchMoveFixture, DragAcrossAnObstacleLeavesAGap) {
  SetSquad(6);
  PointAt({-8, 0, 10});
  touch->OnPointerDown(event);
  // The point due at x = 0 falls in the obstacle, which reaches from -1 to 1. The next marker is
  // expected at 4 and not at 1.5, where the ground is clear again, so the spacing runs on through
  // the gap. Six warriors keep the squad size from being the limit.
  DragTo(*touch, {-8, 0, 10}, {9, 0, 10}, 68);
  ExpectPath(Positions(touch->currPath), {{-8, 0, 10}, {-4, 0, 10}, {4, 0, 10}, {8, 0, 10}});
}

TEST_F(TouchMoveFixture, FirstDragPointWithoutAPressGoesUnderTheFinger) {
  SetSquad(3);
  touch->Pos = {0, 0, 5};  // the last point of the previous path
  PointAt({1, 0, 5});
  touch->OnPointerDown(event);
  EXPECT_TRUE(touch->currPath.empty()) << "within dir of the previous path's end";
  // Moves of 0.5 from x = 1 first get further than 4 from the old end at x = 0 when the finger is
  // at 4.5. The marker belongs there, not at x = 4, because a new path does not continue the old
  // one.
  DragTo(*touch, {1, 0, 5}, {5, 0, 5}, 8);
  ExpectPath(Positions(touch->currPath), {{4.5f, 0, 5}});
}

TEST_F(TouchMoveFixture, TapCommitsAOneMarkerPathAndLocks) {
  SetSquad(3);
  Tap(kOpen);
  EXPECT_TRUE(touch->HasSet);
  EXPECT_TRUE(touch->currPath.empty());
  ExpectPath(Positions(touch->lastPath), {{2, 0, 5}});
  // A single marker has to serve three warriors here, so each target is checked by its name and
  // not matched to a marker.
  for (const auto& warrior : director->WarriorManager_->players) {
    ASSERT_TRUE(warrior->NavigationPos) << "every warrior got a walking target";
    EXPECT_EQ(warrior->NavigationPos->name(), "pos");
  }

  const Ref<GameObject> committed = touch->lastPath.front();
  // About 9.2 from the committed point, far enough that the spacing rule would allow it; only the
  // lock can refuse it.
  Tap({-4, 0, 12});
  PointAt({-4, 0, 12});
  touch->OnPointerDown(event);
  DragTo(*touch, {-4, 0, 12}, {8, 0, 12});
  EXPECT_TRUE(touch->currPath.empty()) << "locked until the squad is rebuilt";
  ASSERT_EQ(touch->lastPath.size(), 1u);
  EXPECT_EQ(touch->lastPath.front(), committed);
}

TEST_F(TouchMoveFixture, CommitHandsTheMarkersAndTheDirectionAwayFromTheBastion) {
  SetSquad(3);
  PointAt({-4, 0, 4});
  touch->OnPointerDown(event);
  DragTo(*touch, {-4, 0, 4}, {5, 0, 4}, 36);
  ASSERT_EQ(touch->currPath.size(), 3u);
  // Copied before the release, since the commit empties currPath.
  const std::vector<Ref<GameObject>> markers = touch->currPath;
  PointAt({5, 0, 4}, false);
  touch->OnPointerUp(event);
  const auto& players = director->WarriorManager_->players;
  // Markers are handed out in drawing order: warrior i walks to marker i.
  for (std::size_t i = 0; i < players.size(); ++i) EXPECT_EQ(players[i]->NavigationPos, markers[i]);
  // nor runs from the bastion (0, 0, -8) to the markers' mean (0, 0, 4): markers look along +z.
  for (const auto& m : markers) EXPECT_NEAR(m->transform().forward().z, 1.0f, 1e-4f);
}

TEST_F(TouchMoveFixture, EmptySquadNeverPlacesOrCommits) {
  SetSquad(0);
  PointAt({-6, 0, 2});
  touch->OnPointerDown(event);
  DragTo(*touch, {-6, 0, 2}, {6, 0, 2});
  PointAt({6, 0, 2}, false);
  touch->OnPointerUp(event);
  EXPECT_TRUE(touch->currPath.empty());
  EXPECT_TRUE(touch->lastPath.empty());
  // A release without a path must not lock, or input would stay blocked with no squad on its way.
  EXPECT_FALSE(touch->HasSet);
}

TEST_F(TouchMoveFixture, MarkersHideASecondAfterCommitAndDieTwoSecondsAfterTheNext) {
  SetSquad(3);
  Tap(kOpen);
  const Ref<GameObject> first = touch->lastPath.front();
  // No frame has run since the commit, so 0.9 s and then 1.1 s lie on either side of the one
  // second limit.
  runtime->RunFor(0.9f);
  EXPECT_TRUE(first->activeSelf()) << "visible for a second";
  runtime->RunFor(0.2f);
  EXPECT_FALSE(first->activeSelf());

  touch->HasSet = false;  // as the squad manager does once the next squad stands
  Tap({-4, 0, 12});
  const Ref<GameObject> second = touch->lastPath.front();
  // Again 1.9 s and 2.1 s enclose the limit, now counted from the second commit. The second marker
  // is past its own second by then, so it is hidden but still exists.
  runtime->RunFor(1.9f);
  EXPECT_TRUE(first) << "hidden, destroyed 2 s after the following commit";
  runtime->RunFor(0.2f);
  EXPECT_FALSE(first);
  ASSERT_TRUE(second);
  EXPECT_FALSE(second->activeSelf());
}

}  // namespace
