/*
 * Pins the rotation conventions of the math layer by applying quaternions to axis vectors and
 * reading angles back, plus a few vector and scalar helpers. The cases share no state.
 */
#include <gtest/gtest.h>

#include "platform/math/Mathf.h"
#include "platform/math/Quaternion.h"

namespace {

TEST(QuaternionTest, PositiveYawTurnsForwardTowardRight) {
  EXPECT_EQ(Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right);
  EXPECT_EQ(Quaternion::Euler(90, 0, 0) * Vector3::forward, Vector3::down);
  EXPECT_EQ(Quaternion::Euler(0, 0, 90) * Vector3::right, Vector3::up);
}

TEST(QuaternionTest, EulerAnglesApplyZThenXThenY) {
  const Quaternion q = Quaternion::Euler(30, 60, 45);
  // The rightmost factor acts on a vector first, so this product turns 45 about z, then 30 about
  // x, then 60 about y.
  const Quaternion composed = Quaternion::Euler(0, 60, 0) * Quaternion::Euler(30, 0, 0) * Quaternion::Euler(0, 0, 45);
  EXPECT_TRUE(q == composed);
  const Vector3 e = q.eulerAngles();
  EXPECT_NEAR(e.x, 30, 1e-3);
  EXPECT_NEAR(e.y, 60, 1e-3);
  EXPECT_NEAR(e.z, 45, 1e-3);
  // Angles read back as non-negative here: -90 + 360 = 270.
  EXPECT_NEAR(Quaternion::Euler(0, -90, 0).eulerAngles().y, 270, 1e-3);
}

TEST(QuaternionTest, LookRotationFacesTheDirectionWithUpKept) {
  const Vector3 dir = Vector3(1, 1, 1).normalized();
  const Quaternion q = Quaternion::LookRotation(dir);
  EXPECT_EQ(q * Vector3::forward, dir);
  EXPECT_NEAR(Vector3::Dot(q * Vector3::right, Vector3::up), 0, 1e-5);
  EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero) == Quaternion::identity);
  // The direction is parallel to up, so up cannot settle the roll; only the facing is checked.
  EXPECT_EQ(Quaternion::LookRotation(Vector3::up) * Vector3::forward, Vector3::up);
}

TEST(QuaternionTest, SlerpTakesTheShortestPath) {
  const Quaternion a = Quaternion::Euler(0, 350, 0);
  const Quaternion b = Quaternion::Euler(0, 10, 0);
  EXPECT_NEAR(Quaternion::Slerp(a, b, 0.5f).eulerAngles().y, 0, 1e-3);
  EXPECT_NEAR(Quaternion::Angle(a, b), 20, 1e-3);
}

TEST(VectorTest, NormalizeKeepsZeroAndLerpClamps) {
  EXPECT_EQ(Vector3::Normalize(Vector3::zero), Vector3::zero);
  EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {10, 0, 0}, 2.0f), Vector3(10, 0, 0));
  EXPECT_FLOAT_EQ(Vector3::Distance({1, 2, 3}, {4, 6, 3}), 5);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  // The tie at 2.5 must give 2, where std::round would give 3.
  EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
}

}  // namespace
