/*
 * Checks small helpers: rounded number and time texts, clamping, list lookups, distances that
 * ignore height, path insertion and rotations about the vertical axis. They are called directly
 * without a running scene, and the random pick is the one that needs seeded state. Many cases sit
 * on a boundary, where the choice between two units, two segments or a clamp and an exception is
 * made.
 */
#include "framework/util/Utility.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "framework/util/MathDef.h"
#include "framework/util/MathLib.h"

namespace {

TEST(Utility, ShowRoundString) {
  struct Case {
    int num;
    double value;
    bool suffix;
    const char* text;
  };
  // Without the suffix the value is still scaled and just the letter is dropped: 1234.5 gives
  // 1.23. 1000 itself is not yet scaled. A digit count of 7 falls back to one decimal, so 12.25
  // gives 12.3.
  const Case cases[] = {
      {1, 2500, true, "2.5K"},        {2, 1234.5, false, "1.23"},     {1, 50000000, true, "5M"},
      {1, 5000000, true, "5000K"},    {1, 1000, true, "1000"},        {3, 1234.5678, true, "1.235K"},
      {1, 12.25, true, "12.3"},       {7, 12.25, false, "12.3"},      {2, 123456789, true, "12.35M"},
      {1, 987654321000, true, "98,765.4M"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utility::GetShowRoundString(c.num, c.value, c.suffix), c.text) << c.value;
  }
}

TEST(Utility, FormatTimeString) {
  // The fraction is cut, so 59.9 shows 59. A larger unit starts only past its boundary: 60 is
  // still seconds and 3600 still minutes. 7322 is 2 x 3600 + 2 x 60 + 2.
  const std::pair<float, const char*> cases[] = {
      {59.9f, "59秒"}, {60, "60秒"}, {61, "1分1秒"}, {3600, "60分0秒"}, {3601, "1时0分1秒"}, {7322.5f, "2时2分2秒"},
      {0, "0秒"},
  };
  for (const auto& [time, text] : cases) EXPECT_EQ(Utility::GetFormatTimeString(time), text) << time;
  // Values no clock gives still format instead of overflowing.
  EXPECT_EQ(Utility::GetFormatTimeString(std::numeric_limits<float>::quiet_NaN()), "0秒");
  // As a float INT_MAX rounds up to 2147483648, which no longer fits an int, so both sides go
  // through the upper limit.
  EXPECT_EQ(Utility::GetFormatTimeString(1e30f), Utility::GetFormatTimeString(static_cast<float>(INT_MAX)));
}

TEST(Utility, SmallNumberHelpers) {
  EXPECT_TRUE(Utility::IsOddSecond(3));
  EXPECT_FALSE(Utility::IsOddSecond(4));
  // In C++ -3 % 2 is -1, not 1; negative odd numbers count as not odd here.
  EXPECT_FALSE(Utility::IsOddSecond(-3));
  EXPECT_EQ(Utility::GetMinOfArray({3, -1, 2}), -1);
  EXPECT_EQ(Utility::GetMaxOfArray({3, -1, 2}), 3);
  // An empty list gives the neutral start of the search, so callers must not take the result for
  // an element.
  EXPECT_EQ(Utility::GetMinOfArray({}), INT_MAX);
  EXPECT_EQ(Utility::GetMaxOfArray({}), INT_MIN);
  EXPECT_EQ(Utility::Clamp(5, 1, 9), 5u);
  EXPECT_EQ(Utility::Clamp(0, 1, 9), 1u);
  EXPECT_EQ(Utility::Clamp(10, 1, 9), 9u);
  EXPECT_EQ(Utility::Clamp(0, 9, 1), 1u);  // min > max gives max
}

TEST(Utility, ListHelpers) {
  const std::vector<int> models{10, 20, 30};
  EXPECT_EQ(Utility::GetModelID(0, models), 10);
  // The index is the number divided by ten: 19 / 10 is 1, the second entry, and 99 / 10 is 9, held
  // to the last.
  EXPECT_EQ(Utility::GetModelID(19, models), 20);
  EXPECT_EQ(Utility::GetModelID(99, models), 30);
  EXPECT_THROW(Utility::GetModelID(1, std::vector<int>{}), std::out_of_range);
  EXPECT_EQ(Utility::GetModelID(-1, models), 10);
  // Integer division cuts toward zero, so -9 still gives index 0, while -10 gives -1 and throws.
  EXPECT_EQ(Utility::GetModelID(-9, models), 10);
  EXPECT_THROW(Utility::GetModelID(-10, models), std::out_of_range);
  EXPECT_THROW(Utility::GetModelID(-15, models), std::out_of_range);

  EXPECT_EQ(Utility::GetFirstOfList(models), 10);
  EXPECT_EQ(Utility::GetLastOfList(models), 30);
  EXPECT_FALSE(Utility::GetFirstOfList(std::vector<int>{}));
  EXPECT_FALSE(Utility::GetLastOfList(std::vector<int>{}));
  EXPECT_FALSE(Utility::GetRandomOfArray(std::vector<int>{}));
  // The fixed seed makes the draws repeatable. With 300 draws over three entries about 100 fall on
  // each, so a bound of 50 leaves wide room.
  Random::InitState(7);
  std::vector<int> seen(3, 0);
  for (int i = 0; i < 300; ++i) ++seen[static_cast<std::size_t>(*Utility::GetRandomOfArray(models) / 10 - 1)];
  for (int count : seen) EXPECT_GT(count, 50);
}

TEST(Utility, HorizontalDistancesAndApproximateEquality) {
  EXPECT_FLOAT_EQ(Utility::DistanceIngoreYAxis({0, 5, 0}, {3, -7, 4}), 5);
  EXPECT_FLOAT_EQ(Utility::SqrMagnitudeIngoreYAxis({0, 5, 0}, {3, -7, 4}), 25);
  EXPECT_TRUE(Utility::Approximately({1000, 0, 1}, {1000.0001f, 0, 1}));
  // Height counts in this comparison, unlike in the two distance helpers above.
  EXPECT_FALSE(Utility::Approximately({1, 0, 1}, {1, 0.01f, 1}));
}

TEST(Utility, InsertApproachPointNextToClosestSegment) {
  const std::vector<Vector3> path{{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}};
  int index = -1;
  std::vector<Vector3> points;
  Utility::InsertApproachPoint(path, {14, 0, 1}, index, points);
  // The point lies 1 away from the segment from x = 10 to x = 20, so it goes in before that
  // segment's end, at index 2.
  EXPECT_EQ(index, 2);
  ASSERT_EQ(points.size(), 5u);
  EXPECT_EQ(points[2], Vector3(14, 0, 1));
  EXPECT_EQ(points[3], Vector3(20, 0, 0));

  // A tie keeps the earlier segment.
  Utility::InsertApproachPoint({{0, 0, 0}, {10, 0, 0}, {0, 0, 0}}, {5, 0, 0}, index, points);
  EXPECT_EQ(index, 1);

  // A single point forms no segment, so the new point goes in front. points still holds the
  // previous result here, which shows that the output is replaced and not appended to.
  Utility::InsertApproachPoint({{4, 0, 4}}, {1, 0, 1}, index, points);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(points, (std::vector<Vector3>{{1, 0, 1}, {4, 0, 4}}));
  Utility::InsertApproachPoint({}, {1, 0, 1}, index, points);
  EXPECT_EQ(points, std::vector<Vector3>{Vector3(1, 0, 1)});
}

TEST(MathLib, RotationsAboutTheVerticalAxis) {
  // A positive rotation about y turns +z toward +x, so −90° turns +z to −x.
  EXPECT_EQ(MathLib::GetRotateDirection(Vector3::forward, 90), Vector3::left);
  EXPECT_EQ(MathLib::GetRotateDirection(Vector3::forward, -90), Vector3::right);
  // forward × right points up, so that angle is positive.
  EXPECT_FLOAT_EQ(MathLib::GetRotateAngle(Vector3::forward, Vector3::right), 90);
  EXPECT_FLOAT_EQ(MathLib::GetRotateAngle(Vector3::right, Vector3::forward), -90);
  EXPECT_FLOAT_EQ(MathLib::GetRotateAngle(Vector3::forward, Vector3::forward), 0);
  EXPECT_EQ(MathDef::InvalidPoint, Vector3(10000, 10000, 10000));
}

}  // namespace
