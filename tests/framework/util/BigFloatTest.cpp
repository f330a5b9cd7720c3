/*
 * Checks a decimal number held as a sign flag and two digit lists, one for each side of the point.
 * Text goes in through Parse and comes back through ToString. Sums come from operator+, which
 * yields nothing when the signs differ, or from Addition, which ignores them. Adding also pads the
 * operands, so the tests keep them in variables and look at them afterwards.
 */
#include "framework/util/BigFloat.h"

#include <gtest/gtest.h>

namespace {

TEST(BigFloat, ParsePrintsBackWithAlwaysAPoint) {
  const std::pair<const char*, const char*> cases[] = {
      {"12", "12."}, {"-0.5", "-0.5"}, {"3.14159", "3.14159"}, {".5", ".5"}, {"7.", "7."}, {"", "."},
      {"1-2", "12."},  // a "-" is skipped wherever it stands
  };
  for (const auto& [text, printed] : cases) EXPECT_EQ(BigFloat::Parse(text).ToString(), printed) << text;
  EXPECT_TRUE(BigFloat::Parse("1-2").plus);
  EXPECT_FALSE(BigFloat::Parse("-1").plus);
}

TEST(BigFloat, DigitsAreLeastSignificantFirst) {
  const BigFloat number = BigFloat::Parse("123.45");
  EXPECT_EQ(number.integers, (std::vector<std::uint8_t>{3, 2, 1}));
  EXPECT_EQ(number.decimals, (std::vector<std::uint8_t>{5, 4}));
}

TEST(BigFloat, BadTextThrows) {
  try {
    BigFloat::Parse("1.2.3");
    FAIL() << "no exception";
  } catch (const BigFloatFormatError& error) {
    EXPECT_STREQ(error.what(), "has two point");
  }
  EXPECT_THROW(BigFloat::Parse("12a"), BigFloatFormatError);
  EXPECT_THROW(BigFloat::Parse("1e5"), BigFloatFormatError);
}

TEST(BigFloat, SumAlignsOperandsInPlace) {
  BigFloat a = BigFloat::Parse("9.5");
  BigFloat b = BigFloat::Parse("0.75");
  const std::optional<BigFloat> sum = a + b;
  ASSERT_TRUE(sum);
  EXPECT_EQ(sum->ToString(), "10.25");
  EXPECT_EQ(a.ToString(), "9.50");
  EXPECT_EQ(b.ToString(), "0.75");

  BigFloat c = BigFloat::Parse("-999.99");
  BigFloat d = BigFloat::Parse("-0.01");
  EXPECT_EQ((c + d)->ToString(), "-1000.00");
  // Two leading zeros match the three integer digits of -999.99; the carry adds a fourth digit to
  // the sum only.
  EXPECT_EQ(d.ToString(), "-000.01");

  BigFloat e = BigFloat::Parse("-1");
  BigFloat f = BigFloat::Parse("2");
  EXPECT_FALSE(e + f);
  EXPECT_EQ(BigFloat::Addition(e, f).ToString(), "3.");  // the unsigned sum
}

}  // namespace
