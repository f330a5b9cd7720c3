/*
 * Checks what Instantiate copies and where the copy ends up. A small component with registered
 * fields is placed on an object with a child, and the copy's fields are compared with the
 * original's. References within the copied tree must lead to the new objects, while those leading
 * out of it stay as they were.
 */
#include <gtest/gtest.h>

#include "platform/core/Behaviour.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "tests/support/TestRuntime.h"

namespace {

struct Linked : Behaviour {
  int hp = 10;
  Ref<GameObject> bar;
  Ref<GameObject> outside;
  // Records what hp was when Awake ran: 10 would mean Awake came before the fields were copied, 42
  // that it came after.
  int awakeHp = -1;
  void Awake() override { awakeHp = hp; }
};

}  // namespace

// The fields to be copied are listed here; awakeHp is left out, so its value in the copy comes
// from the copy's own Awake.
PLATFORM_CLASS(Linked, "InstantiateTest.Linked", Behaviour, FIELD(hp), FIELD(bar), FIELD(outside))

namespace {

using InstantiateTest = RuntimeTest;

TEST_F(InstantiateTest, ReferencesInsideTheCopyPointToTheCopies) {
  GameObject& shared = GameObject::Create("Shared");
  GameObject& root = GameObject::Create("Unit");
  GameObject& bar = GameObject::Create("Hp");
  bar.transform().SetParent(&root.transform(), false);
  bar.transform().SetLocalPosition({0, 2, 0});
  Linked& linked = root.AddComponent<Linked>();
  linked.hp = 42;
  linked.bar = bar;
  linked.outside = shared;

  GameObject& copy = Instantiate(root);
  Linked* copied = copy.GetComponent<Linked>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copy.name(), "Unit(Clone)");
  EXPECT_EQ(copied->hp, 42);
  EXPECT_EQ(copied->awakeHp, 42) << "Awake runs after the fields are copied";
  ASSERT_TRUE(copied->bar);
  EXPECT_EQ(copied->bar.Get(), &copy.transform().Find("Hp")->gameObject());
  EXPECT_NE(copied->bar.Get(), &bar);
  EXPECT_EQ(copied->outside.Get(), &shared) << "references outside the copy are kept";
  EXPECT_EQ(copied->bar->transform().localPosition(), Vector3(0, 2, 0));
}

TEST_F(InstantiateTest, CopyUnderAParentAtAPose) {
  GameObject& parent = GameObject::Create("Parent");
  parent.transform().SetPosition({10, 0, 0});
  GameObject& original = GameObject::Create("Thing");
  original.transform().SetLocalPosition({1, 0, 0});
  // Without a pose the local position is kept, so (1, 0, 0) under a parent at x = 10 lands at x =
  // 11.
  GameObject& local = Instantiate(original, &parent.transform());
  EXPECT_EQ(local.transform().position(), Vector3(11, 0, 0));
  // A given pose is in world space: the parent's offset is not added to it, though the copy still
  // becomes its child.
  GameObject& placed = Instantiate(original, Vector3{0, 0, 5}, Quaternion::identity, &parent.transform());
  EXPECT_EQ(placed.transform().position(), Vector3(0, 0, 5));
  EXPECT_EQ(placed.transform().parent(), &parent.transform());
}

}  // namespace
