/*
 * Compares easing curves with known values at chosen points, then checks that each curve starts at
 * 0 and ends at 1.
 */
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

namespace {

struct EaseCase {
  Ease ease;
  float t;
  float expected;
};

class EaseValues : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseValues, Evaluate) {
  EXPECT_NEAR(Easing::Evaluate(GetParam().ease, GetParam().t), GetParam().expected, 1e-5f);
}

// InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, and InExpo at 0.5 is 2^(10 * 0.5 - 10) = 0.03125. The
// Back curves leave 0..1 on purpose, so results must not be clamped.
INSTANTIATE_TEST_SUITE_P(
    Cases, EaseValues,
    ::testing::Values(EaseCase{Ease::Linear, 0.3f, 0.3f}, EaseCase{Ease::InQuad, 0.5f, 0.25f},
                      EaseCase{Ease::OutQuad, 0.5f, 0.75f}, EaseCase{Ease::InOutQuad, 0.25f, 0.125f},
                      EaseCase{Ease::InOutQuad, 0.75f, 0.875f}, EaseCase{Ease::InCubic, 0.5f, 0.125f},
                      EaseCase{Ease::OutCubic, 0.5f, 0.875f}, EaseCase{Ease::InOutCubic, 0.25f, 0.0625f},
                      EaseCase{Ease::InSine, 0.5f, 0.29289322f}, EaseCase{Ease::InExpo, 0.5f, 0.03125f},
                      EaseCase{Ease::OutBack, 0.5f, 1.0876975f}, EaseCase{Ease::InBack, 0.5f, -0.0876975f},
                      // Progress outside 0..1 is clamped.
                      EaseCase{Ease::InQuad, -1.0f, 0.0f}, EaseCase{Ease::OutCubic, 2.0f, 1.0f}));

TEST(Ease, EveryCurveRunsFromZeroToOne) {
  // Relies on Linear being first, InOutBack last and the values between them having no gaps; a
  // curve added after InOutBack would be skipped.
  for (int e = int(Ease::Linear); e <= int(Ease::InOutBack); ++e) {
    EXPECT_NEAR(Easing::Evaluate(Ease(e), 0.0f), 0.0f, 1e-6f) << e;
    EXPECT_NEAR(Easing::Evaluate(Ease(e), 1.0f), 1.0f, 1e-6f) << e;
  }
}

}  // namespace
