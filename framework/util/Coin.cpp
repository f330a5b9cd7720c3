/*
 * Computes with amounts kept as a mantissa and a power of 1000. Arithmetic brings copies of both
 * operands to one exponent through Align, works on the mantissas, and hands the result to SetCoin,
 * which normalises it. Comparisons stop after Align and read the mantissas directly.
 */
#include "framework/util/Coin.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "framework/util/TextFormat.h"

Coin::Coin(double num, std::int32_t flag) { SetCoin(num, flag); }

void Coin::SetCoin(double value, std::int64_t exponent) {
  if (!std::isfinite(value)) {
    // An infinite mantissa would match the first rule for ever.
    number = value;
    flag = static_cast<std::int32_t>(CoinType::_ERROR_);
    return;
  }
  // 2500000 with exponent 0 passes through 2500 and 1 to 2.5 and 2, while 0.25 becomes 250 and -1.
  // Exactly 1000 stays, and 0 keeps the exponent it came with.
  while (true) {
    const double magnitude = std::fabs(value);
    if (magnitude > PRECISION) {
      value *= INVERSE_PRECISION;
      ++exponent;
    } else if (magnitude > 0 && magnitude < 1) {
      value *= PRECISION;
      --exponent;
    } else {
      break;
    }
  }
  number = value;
  // An exponent past the int32 range saturates to the error exponent.
  const bool fits = exponent >= std::numeric_limits<std::int32_t>::min() &&
                    exponent <= std::numeric_limits<std::int32_t>::max();
  flag = fits ? static_cast<std::int32_t>(exponent) : static_cast<std::int32_t>(CoinType::_ERROR_);
}

namespace {

// A double as a float, infinite beyond its range (a plain cast would be undefined there).
float ToFloat(double value) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (value > kMax) return std::numeric_limits<float>::infinity();
  if (value < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(value);
}

// value × factor, count times; stops early once the value no longer changes
// (0, infinite or not a number), so a far exponent costs no more than needed.
double ScaleRepeatedly(double value, double factor, std::int64_t count) {
  for (std::int64_t i = 0; i < count && std::isfinite(value) && value != 0; ++i) value *= factor;
  return value;
}

}  // namespace

// From flag 103 up, a normalised nonzero mantissa gives infinity, as 1000^103 is 1e309. The
// negative branch widens first because negating the smallest int32 would overflow.
Coin::operator double() const {
  if (flag >= 0) return ScaleRepeatedly(number, PRECISION, flag);
  return ScaleRepeatedly(number, INVERSE_PRECISION, -static_cast<std::int64_t>(flag));
}

std::string Coin::ToString() const {
  std::string text = TextFormat::Format("{0:G15}", number);
  // Cuts without rounding: 1.2379 becomes "1.237", while "2.5" is short enough to stay.
  if (text.find('.') != std::string::npos && text.size() > 4) text.resize(5);
  // The :: is needed because the member ToString hides the free function.
  if (flag > 0) text += ::ToString(static_cast<CoinType>(flag));
  return text;
}

// The exponents meet halfway, which splits the scaling between both mantissas. Flags 1 and 4
// differ by 3: the smaller goes up 1, the larger down 2, and both end at 2.
void Coin::Align(Coin& a, Coin& b) {
  if (a.flag == b.flag) return;
  Coin& smaller = a.flag < b.flag ? a : b;
  Coin& larger = a.flag < b.flag ? b : a;
  const std::int64_t d = static_cast<std::int64_t>(larger.flag) - smaller.flag;
  const std::int64_t up = d / 2;
  smaller.number = ScaleRepeatedly(smaller.number, INVERSE_PRECISION, up);
  smaller.flag = static_cast<std::int32_t>(smaller.flag + up);
  larger.number = ScaleRepeatedly(larger.number, PRECISION, d - up);
  larger.flag = static_cast<std::int32_t>(larger.flag - (d - up));
}

// The denormal term keeps the tolerance above zero, so 0 equals 0 despite the strict <. Two
// infinities differ by NaN and compare unequal.
bool Coin::Approximately(float a, float b) {
  const float tolerance =
      std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), std::numeric_limits<float>::denorm_min() * 8);
  return std::fabs(a - b) < tolerance;
}

Coin operator+(Coin a, Coin b) {
  Coin::Align(a, b);
  return Coin(a.number + b.number, a.flag);
}

Coin operator-(Coin a, Coin b) {
  Coin::Align(a, b);
  return Coin(a.number - b.number, a.flag);
}

Coin operator*(Coin a, Coin b) {
  Coin::Align(a, b);
  Coin product;
  // Exponents add, and doubling can leave int32, hence 64 bits: 2K × 3K is 6 with flag 2, or 6M.
  product.SetCoin(a.number * b.number, std::int64_t{a.flag} * 2);
  return product;
}

Coin operator/(Coin a, Coin b) {
  Coin::Align(a, b);
  // The common exponent cancels, so the quotient starts at 0: 6M / 2K is 6000 / 2 = 3000,
  // normalised to 3K.
  return Coin(a.number / b.number, 0);
}

bool operator==(Coin a, Coin b) {
  Coin::Align(a, b);
  // Tolerant, unlike the ordering operators, so two amounts can be equal here and still satisfy <.
  return Coin::Approximately(ToFloat(a.number), ToFloat(b.number));
}

bool operator<(Coin a, Coin b) {
  Coin::Align(a, b);
  return a.number < b.number;
}

bool operator>(Coin a, Coin b) {
  Coin::Align(a, b);
  return a.number > b.number;
}

bool operator<=(Coin a, Coin b) {
  Coin::Align(a, b);
  return a.number <= b.number;
}

bool operator>=(Coin a, Coin b) {
  Coin::Align(a, b);
  return a.number >= b.number;
}
