/*
 * Clicks on box colliders through a camera and counts the OnMouseDown calls that arrive. Tap turns
 * a world point into a screen point, injects a press and a release there, and runs frames so that
 * the runtime can pick the collider under the pointer. The counters then show which object was
 * hit.
 */
#include <vector>

#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "tests/support/TestRuntime.h"

namespace {

class TapCounter : public Behaviour {
 public:
  int taps = 0;
  void OnMouseDown() override { ++taps; }
};

class ColliderTapsTest : public RuntimeTest {
 protected:
  // The camera looks from (0, 10, -10) to the origin. (0, 5, -5) is the midpoint of that line, so
  // a target there hides one at the origin.
  ColliderTapsTest() {
    GameObject& go = GameObject::Create("Main Camera");
    go.SetTag("MainCamera");
    go.transform().SetPosition({0, 10, -10});
    go.transform().LookAt(Vector3::zero);
    camera = &go.AddComponent<Camera>();
  }
  static TapCounter& Target(const char* name, Vector3 position, int layer = 0) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(position);
    go.SetLayer(layer);
    go.AddComponent<BoxCollider>();
    return go.AddComponent<TapCounter>();
  }
  // The frame after the release lets it be processed, so that the next Tap counts as a new press.
  void Tap(Vector3 world) {
    const Vector3 screen = camera->WorldToScreenPoint(world);
    Input::InjectPointer(Vector2(screen), true);
    runtime->RunFrames(3);
    Input::InjectPointer(Vector2(screen), false);
    runtime->Step();
  }
  Camera* camera = nullptr;
};

TEST_F(ColliderTapsTest, OnlyTheNearestColliderUnderThePointerIsTapped) {
  TapCounter& front = Target("Front", {0, 5, -5});
  TapCounter& back = Target("Back", {0, 0, 0});
  TapCounter& aside = Target("Aside", {4, 0, 0});
  Tap({0, 0, 0});
  EXPECT_EQ(front.taps, 1);  // held for three frames, tapped once
  EXPECT_EQ(back.taps, 0);
  Tap({4, 0, 0});
  EXPECT_EQ(aside.taps, 1);
  // No box stands at this point, so the total stays at the two earlier taps.
  Tap({-6, 0, 0});
  EXPECT_EQ(front.taps + back.taps + aside.taps, 2);
}

TEST_F(ColliderTapsTest, IgnoreRaycastDisabledBehavioursAndNoMainCamera) {
  // The same line of sight as before, but on this layer Front is passed over and the tap reaches
  // Back.
  TapCounter& front = Target("Front", {0, 5, -5}, LayerMask::kIgnoreRaycast);
  TapCounter& back = Target("Back", {0, 0, 0});
  // Sits on the same object as back, so the two counts show that the enabled state is checked per
  // behaviour and not per object.
  TapCounter& quiet = back.gameObject().AddComponent<TapCounter>();
  quiet.SetEnabled(false);
  Tap({0, 0, 0});
  EXPECT_EQ(front.taps, 0);
  EXPECT_EQ(back.taps, 1);
  EXPECT_EQ(quiet.taps, 0);

  // The Camera component is still there; without the tag it no longer serves as the main camera,
  // and taps find nothing.
  camera->gameObject().SetTag("Untagged");
  Tap({0, 0, 0});
  EXPECT_EQ(back.taps, 1);
}

}  // namespace
