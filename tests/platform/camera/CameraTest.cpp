/*
 * Checks the screen size, the projection between world and screen in both directions, and the
 * choice of the main camera. Cameras are built by MakeCamera, and expected pixels follow from the
 * default screen of 1080 by 1920 and a vertical field of view of 60 degrees. Screen points carry
 * the distance along the view direction in z.
 */
#include <gtest/gtest.h>

#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/GameObject.h"
#include "platform/math/Mathf.h"
#include "tests/support/TestRuntime.h"

namespace {

class CameraTest : public RuntimeTest {
 protected:
  static Camera& MakeCamera(const char* name, Vector3 position, Vector3 euler, const char* tag = "MainCamera") {
    GameObject& go = GameObject::Create(name);
    go.SetTag(tag);
    go.transform().SetPosition(position);
    go.transform().SetEulerAngles(euler);
    return go.AddComponent<Camera>();
  }
  // Takes away the part of the offset that runs along the ray and measures the rest; the direction
  // must have length 1. For a ray from the origin along z, the point (3, 4, 5) leaves (3, 4, 0), a
  // distance of 5.
  static float DistanceToRay(const Ray& ray, const Vector3& p) {
    const Vector3 rel = p - ray.origin;
    return (rel - ray.direction * Vector3::Dot(rel, ray.direction)).magnitude();
  }
};

TEST_F(CameraTest, ScreenIsAPortraitPhoneUntilAWindowSetsIt) {
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
  Screen::SetResolution(800, 600);
  EXPECT_EQ(Screen::width(), 800);
  EXPECT_EQ(Screen::height(), 600);
  // A width of zero is refused as a whole: the earlier size stays and one error is logged.
  Screen::SetResolution(0, 600);
  EXPECT_EQ(Screen::width(), 800);
  EXPECT_EQ(Errors("refused resolution"), 1);
}

TEST_F(CameraTest, TheViewCentreAndEdgesLandWhereExpected) {
  Camera& camera = MakeCamera("Main Camera", {0, 10, -10}, {45, 0, 0});
  // The point straight ahead is the screen's centre, at its distance.
  const Vector3 ahead = camera.transform().position() + camera.transform().forward() * 7;
  const Vector3 centre = camera.WorldToScreenPoint(ahead);
  EXPECT_NEAR(centre.x, 540, 1e-2f);
  EXPECT_NEAR(centre.y, 960, 1e-2f);
  EXPECT_NEAR(centre.z, 7, 1e-4f);
  // Half the vertical field of view up is the top edge; y grows upward.
  Camera& level = MakeCamera("Level", {0, 0, 0}, {0, 0, 0}, "Untagged");
  // At 5 units ahead, the top edge lies tan(30°) * 5 = 2.887 up. The right edge is that times
  // 1080/1920, or 1.624, because the horizontal extent follows from the vertical one and the
  // aspect ratio.
  const Vector3 top = level.WorldToScreenPoint({0, std::tan(30 * Mathf::Deg2Rad) * 5, 5});
  EXPECT_NEAR(top.y, 1920, 0.05f);
  const Vector3 right = level.WorldToScreenPoint({std::tan(30 * Mathf::Deg2Rad) * 5 * 1080.0f / 1920, 0, 5});
  EXPECT_NEAR(right.x, 1080, 0.05f);
  EXPECT_LT(level.WorldToScreenPoint({0, 0, -5}).z, 0);  // behind the camera
}

TEST_F(CameraTest, AProjectedPointCastBackLiesOnTheRay) {
  struct Case {
    const char* what;
    Vector3 position, euler;
    bool orthographic;
  };
  const Case cameras[] = {
      {"battle view", {0, 59.08f, -32.89f}, {60, 0, 0}, false},
      {"turned and rolled", {3, 2, 1}, {10, 135, 20}, false},
      {"orthographic", {0, 5, -5}, {30, 10, 0}, true},
  };
  const Vector3 points[] = {{0, 0, 0}, {4, 0, 9}, {-7, 1.5f, 20}, {2, -1, 3}};
  for (const Case& c : cameras) {
    SCOPED_TRACE(c.what);
    Camera& camera = MakeCamera(c.what, c.position, c.euler, "Untagged");
    camera.orthographic = c.orthographic;
    for (const Vector3& p : points) {
      const Vector3 screen = camera.WorldToScreenPoint(p);
      // Points behind the camera or nearer than the near plane are skipped, since rays start on
      // that plane and could not reach them going forward.
      if (screen.z <= camera.nearClipPlane) continue;
      const Ray ray = camera.ScreenPointToRay(screen);
      // The tolerance grows with depth because rounding errors in pixels spread with distance; at
      // a depth of 49 it is 0.05.
      EXPECT_LT(DistanceToRay(ray, p), 1e-3f * (1 + screen.z));
      EXPECT_GT(Vector3::Dot(p - ray.origin, ray.direction), 0);
      // Rays start on the near plane.
      EXPECT_NEAR(Vector3::Dot(ray.origin - camera.transform().position(), camera.transform().forward()),
                  camera.nearClipPlane, 1e-4f);
      EXPECT_LT((camera.ScreenToWorldPoint(screen) - p).magnitude(), 1e-3f * (1 + screen.z));
    }
  }
}

// Each step changes one condition: the tag, the component's enabled state, the object's active
// state, and finally existence. The untagged camera is created first, so being first is not
// enough.
TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& other = MakeCamera("UI Camera", {}, {}, "Untagged");
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = MakeCamera("Main Camera", {}, {});
  Camera& second = MakeCamera("Spare", {}, {});
  EXPECT_EQ(Camera::main(), &first);
  first.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
  second.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  first.SetEnabled(true);
  EXPECT_EQ(Camera::main(), &first);
  // The list ignores tags but leaves out the spare camera, whose object is inactive at this point.
  EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&other, &first}));
  Object::DestroyImmediate(&first.gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
