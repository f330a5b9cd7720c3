/*
 * Checks a number type that stores a value as a mantissa times a power of 1000, the power held in
 * flag. Building from a double or from a mantissa and exponent normalises the pair; writing the
 * fields directly does not, and several tests rely on that to reach raw states. Printing turns the
 * exponent into a unit name, while arithmetic and comparison have to bring differing exponents
 * together first. Division by zero and exponents beyond 32 bits end in one error exponent instead
 * of looping or wrapping.
 */
#include "framework/util/Coin.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(Coin, NormalisesToPowersOfThousandKeepingTheValue) {
  struct Case {
    double value;
    double number;
    int flag;
  };
  // The mantissa may reach 1000 itself, so 1000 stays at exponent 0 while 5000 becomes 5 at
  // exponent 1. Fractions go the other way: 0.5 becomes 500 at exponent -1.
  const Case cases[] = {
      {-5000, -5, 1}, {0.5, 500, -1}, {1000, 1000, 0}, {0, 0, 0}, {2500000, 2.5, 2}, {-0.002, -2, -1},
      {1, 1, 0},
  };
  for (const Case& c : cases) {
    const Coin coin(c.value);
    EXPECT_DOUBLE_EQ(coin.number, c.number) << c.value;
    EXPECT_EQ(coin.flag, c.flag) << c.value;
    EXPECT_DOUBLE_EQ(static_cast<double>(coin), c.value);
  }
  // Zero cannot be scaled up into range, so it keeps the exponent it was given.
  EXPECT_EQ(Coin(0, 7).flag, 7);
}

TEST(Coin, CopyKeepsTheUnnormalisedForm) {
  Coin raw;
  raw.number = 5000;
  const Coin copy(raw);
  EXPECT_EQ(copy.number, 5000);
  Coin formatted = raw.Copy();
  formatted.Format();
  EXPECT_EQ(formatted.number, 5);
  EXPECT_EQ(formatted.flag, 1);
  Coin target;
  target.CopyFrom(formatted);
  EXPECT_EQ(target.flag, 1);
}

TEST(Coin, PrintsCutMantissaAndUnit) {
  // Digits are cut, not rounded: 1234567 is 1.234567 at exponent 2 and prints 1.234, not 1.235.
  // The two-letter units start at exponent 5, so 1e16, which is 10 times 1000^5, prints 10AA.
  const std::pair<double, const char*> cases[] = {
      {2500000, "2.5M"}, {1234567, "1.234M"}, {999, "999"}, {1000, "1000"}, {0.5, "500"}, {1e15, "1000T"},
      {-1500, "-1.5K"},  {1e16, "10AA"},      {1e19, "10AB"}, {0, "0"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(Coin(value).ToString(), text) << value;
  EXPECT_EQ(Coin(1, 30).ToString(), "1AZ");
  EXPECT_EQ(Coin(1, 680).ToString(), "1ZZ");
}

TEST(Coin, Arithmetic) {
  EXPECT_EQ((Coin(2500000) * Coin(3)).ToString(), "7.5M");
  // 2.5 / 3 is 0.8333 at exponent 2, which normalises to 833.33 at exponent 1, hence K.
  EXPECT_EQ((Coin(2500000) / Coin(3)).ToString(), "833.3K");
  EXPECT_DOUBLE_EQ(static_cast<double>(Coin(1500) + Coin(2)), 1502);
  EXPECT_DOUBLE_EQ(static_cast<double>(Coin(1e9) - Coin(1e9)), 0);
  EXPECT_DOUBLE_EQ(static_cast<double>(Coin(2e6) - Coin(5e6)), -3e6);
}

TEST(Coin, AlignMovesBothExponentsTowardEachOther) {
  Coin a(7.5, 2);    // 7 500 000
  Coin b(3, -2);     // 0.000003
  Coin::Align(a, b);  // d = 4: b up by 2 steps, a down by 2
  // 7.5 is multiplied by 1000 twice and 3 divided by 1000 twice. Aligned mantissas are
  // deliberately left outside the normal range.
  EXPECT_EQ(a.flag, 0);
  EXPECT_EQ(b.flag, 0);
  EXPECT_DOUBLE_EQ(a.number, 7500000);
  EXPECT_DOUBLE_EQ(b.number, 0.000003);
}

TEST(Coin, ComparisonsAreApproximateForEqualityOnly) {
  EXPECT_TRUE(Coin(1000) == Coin(1000.0000001));
  // Ordering is exact, so this pair is both equal and less; code that sorts must not mix the two
  // tests.
  EXPECT_TRUE(Coin(1000) < Coin(1000.0000001));
  EXPECT_TRUE(Coin(1000).Equals(Coin(1000.0000001)));
  EXPECT_FALSE(Coin(1000) != Coin(1000.0000001));
  EXPECT_TRUE(Coin(1e6) > Coin(999999));
  EXPECT_TRUE(Coin(2e6) >= Coin(2e6));
  EXPECT_TRUE(Coin(1) <= Coin(2));
  EXPECT_FALSE(Coin(1) == Coin(1.001));
  EXPECT_TRUE(Coin(0) == Coin(0));
}

// Dividing infinity by 1000 leaves infinity, and NaN fails range comparisons, so scaling alone
// could not bring either into range.
TEST(Coin, QuotientByZeroTerminatesAsAnError) {
  const Coin quotient = Coin(5) / Coin(0);
  EXPECT_TRUE(std::isinf(quotient.number));
  EXPECT_EQ(quotient.flag, static_cast<int>(CoinType::_ERROR_));
  EXPECT_TRUE(std::isinf(static_cast<double>(quotient)));
  EXPECT_EQ(quotient.ToString(), "Infinity_ERROR_");
  const Coin nan = Coin(0) / Coin(0);
  EXPECT_TRUE(std::isnan(nan.number));
  EXPECT_EQ(nan.flag, static_cast<int>(CoinType::_ERROR_));
}

TEST(Coin, ExponentsPastTheInt32RangeSaturateToTheError) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
  const int error = static_cast<int>(CoinType::_ERROR_);
  EXPECT_EQ(Coin(5000, kMax).flag, error);
  EXPECT_EQ(Coin(0.5, kMin).flag, error);
  EXPECT_EQ(Coin(5, kMax).flag, kMax);  // already normal: nothing to move
  Coin huge;
  huge.number = 2;
  // This is 1073741824; doubling it in the product gives 2147483648, one past the largest int32.
  huge.flag = kMax / 2 + 1;
  EXPECT_EQ((huge * huge).flag, error);
  Coin tiny;
  tiny.number = 2;
  tiny.flag = kMin;
  EXPECT_EQ((tiny * tiny).flag, error);
  // Far apart exponents compare without overflowing anything.
  EXPECT_FALSE(huge == tiny);
  // The exponents differ by 3221225472, more than an int32 holds.
  EXPECT_TRUE(tiny < huge);
  (void)(huge + tiny);
  (void)(tiny - huge);
}

TEST(CoinType, NamesFollowTheAlphabet) {
  EXPECT_EQ(ToString(CoinType::_), "_");
  EXPECT_EQ(ToString(CoinType::T), "T");
  EXPECT_EQ(ToString(CoinType::AA), "AA");
  // AA is 5 and a first letter spans 26 values, so 31 is BA. Numbers with no name, such as 700,
  // print as decimals.
  EXPECT_EQ(ToString(static_cast<CoinType>(31)), "BA");
  EXPECT_EQ(ToString(static_cast<CoinType>(679)), "ZY");
  EXPECT_EQ(ToString(CoinType::_ERROR_), "_ERROR_");
  EXPECT_EQ(ToString(static_cast<CoinType>(700)), "700");
}

}  // namespace
