/*
 * Checks how a Transform combines its local pose with its parent's, and how children are found and
 * ordered. The tests set one side, local or world, and read the other, with values chosen so that
 * the result can be worked out by hand. Rotations are mostly quarter turns, which map one axis
 * onto another.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "tests/support/TestRuntime.h"

namespace {

class TransformTest : public RuntimeTest {
 protected:
  // Passing false keeps the local pose, so a new child sits exactly at its parent's origin with
  // the parent's rotation and scale applied.
  Transform& Make(const char* name, Transform* parent = nullptr) {
    Transform& t = GameObject::Create(name).transform();
    if (parent) t.SetParent(parent, false);
    return t;
  }
};

TEST_F(TransformTest, WorldPoseComposesParentPositionRotationAndScale) {
  Transform& parent = Make("P");
  parent.SetPosition({10, 0, 0});
  parent.SetRotation(Quaternion::Euler(0, 90, 0));
  parent.SetLocalScale({2, 2, 2});
  Transform& child = Make("C", &parent);
  child.SetLocalPosition({0, 0, 1});
  // +90 about y turns +z toward +x; the parent's scale doubles the offset.
  EXPECT_EQ(child.position(), Vector3(12, 0, 0));
  // The way back from world to local: the offset from the parent is (0, 0, -4), undoing the turn
  // gives (4, 0, 0), and dividing by the scale of 2 gives (2, 0, 0).
  child.SetPosition({10, 0, -4});
  EXPECT_EQ(child.localPosition(), Vector3(2, 0, 0));
  // The child has no rotation of its own, so this forward comes from the parent's turn.
  EXPECT_EQ(child.forward(), Vector3(1, 0, 0));
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalOne) {
  Transform& parent = Make("P");
  parent.SetPosition({5, 0, 0});
  Transform& a = Make("A");
  a.SetPosition({1, 2, 3});
  // Keeping the world pose means recomputing the local one: 1 - 5 = -4 on x. With false the local
  // 1 stays and the world x becomes 1 + 5 = 6.
  a.SetParent(&parent, true);
  EXPECT_EQ(a.position(), Vector3(1, 2, 3));
  EXPECT_EQ(a.localPosition(), Vector3(-4, 2, 3));
  Transform& b = Make("B");
  b.SetPosition({1, 2, 3});
  b.SetParent(&parent, false);
  EXPECT_EQ(b.position(), Vector3(6, 2, 3));
}

TEST_F(TransformTest, TranslateAndRotateInLocalOrWorldSpace) {
  Transform& t = Make("T");
  t.SetRotation(Quaternion::Euler(0, 90, 0));
  // The turn has moved the object's own +z onto world +x, so the same vector moves it along x here
  // and along z in the world-space call.
  t.Translate({0, 0, 1}, Space::Self);
  EXPECT_EQ(t.position(), Vector3(1, 0, 0));
  t.Translate({0, 0, 1}, Space::World);
  EXPECT_EQ(t.position(), Vector3(1, 0, 1));
  t.Rotate({90, 0, 0}, Space::World);  // about world x: forward (+x) stays
  EXPECT_EQ(t.forward(), Vector3(1, 0, 0));
  t.SetRotation(Quaternion::identity);
  t.Rotate({90, 0, 0}, Space::Self);  // pitch about own x: forward goes down
  EXPECT_EQ(t.forward(), Vector3(0, -1, 0));
}

TEST_F(TransformTest, LookAtTurnsForwardToTheTarget) {
  Transform& t = Make("T");
  t.SetPosition({1, 0, 1});
  t.LookAt(Vector3{1, 0, 5});
  EXPECT_EQ(t.forward(), Vector3(0, 0, 1));
  // Direction is target minus position: (-3, 0, 1) - (1, 0, 1) = (-4, 0, 0), so forward is -x.
  // Looking level keeps up at +y.
  t.LookAt(Vector3{-3, 0, 1});
  EXPECT_EQ(t.forward(), Vector3(-1, 0, 0));
  EXPECT_EQ(t.up(), Vector3(0, 1, 0));
}

TEST_F(TransformTest, ChildrenFindAndSiblingOrder) {
  Transform& root = Make("Root");
  Transform& a = Make("A", &root);
  Transform& b = Make("B", &root);
  Transform& deep = Make("Deep", &b);
  // A path given to Transform::Find starts below the transform, whereas GameObject::Find starts
  // with the name of the root.
  EXPECT_EQ(root.Find("B/Deep"), &deep);
  EXPECT_EQ(root.Find("Missing"), nullptr);
  EXPECT_EQ(b.GetSiblingIndex(), 1);
  // Moving B to the front pushes A from index 0 to 1.
  b.SetAsFirstSibling();
  EXPECT_EQ(root.GetChild(0), &b);
  EXPECT_EQ(a.GetSiblingIndex(), 1);
  EXPECT_EQ(GameObject::Find("Root/B/Deep"), &deep.gameObject());
  EXPECT_TRUE(deep.IsChildOf(root));
}

}  // namespace
