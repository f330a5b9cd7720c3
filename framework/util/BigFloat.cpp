/*
 * Parses, prints and adds decimal numbers digit by digit. Both digit lists run from least to most
 * significant, so a carry moves forward through the fraction and on into the integer part.
 * Addition relies on Align having made the lists equally long, and operator+ puts the sign on its
 * unsigned result.
 */
#include "framework/util/BigFloat.h"

#include <algorithm>

namespace {

// Pads the most significant end (the back).
void PadBack(std::vector<std::uint8_t>& digits, std::size_t size) {
  if (digits.size() < size) digits.resize(size, 0);
}

// Pads the least significant end (the front).
void PadFront(std::vector<std::uint8_t>& digits, std::size_t size) {
  if (digits.size() < size) digits.insert(digits.begin(), size - digits.size(), 0);
}

void AppendMostSignificantFirst(std::string& out, const std::vector<std::uint8_t>& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) out += static_cast<char>('0' + *it);
}

}  // namespace

// Digits go to integers until a "." shows that those read so far were the fraction. "-12.5" first
// collects {5}, moves it to decimals, then collects {2, 1}. An empty text gives no digits and
// prints ".".
BigFloat BigFloat::Parse(std::string_view str) {
  BigFloat number;
  number.plus = !str.starts_with('-');
  bool point = false;
  // From the last character, so each digit lands least significant first.
  for (auto it = str.rbegin(); it != str.rend(); ++it) {
    const char c = *it;
    if (c == '-') continue;
    if (c == '.') {
      if (point) throw BigFloatFormatError("has two point");
      point = true;
      number.decimals = std::move(number.integers);
      // A moved-from vector has an unspecified content, so it is emptied before the integer digits
      // arrive.
      number.integers.clear();
    } else if (c >= '0' && c <= '9') {
      number.integers.push_back(static_cast<std::uint8_t>(c - '0'));
    } else {
      throw BigFloatFormatError("not a digit: '" + std::string(1, c) + "' in \"" + std::string(str) + "\"");
    }
  }
  return number;
}

std::string BigFloat::ToString() const {
  std::string text;
  if (!plus) text += '-';
  AppendMostSignificantFirst(text, integers);
  text += '.';
  AppendMostSignificantFirst(text, decimals);
  return text;
}

// Zeros go where they leave the value alone: 12.5 and 3.25 become 12.50 and 03.25, with decimals
// {0, 5} and {5, 2}.
void BigFloat::Align(BigFloat& a, BigFloat& b) {
  const std::size_t integerCount = std::max(a.integers.size(), b.integers.size());
  const std::size_t decimalCount = std::max(a.decimals.size(), b.decimals.size());
  PadBack(a.integers, integerCount);
  PadBack(b.integers, integerCount);
  PadFront(a.decimals, decimalCount);
  PadFront(b.decimals, decimalCount);
}

BigFloat BigFloat::Addition(BigFloat& a, BigFloat& b) {
  Align(a, b);
  BigFloat sum;
  int carry = 0;
  const auto addDigits = [&carry](const std::vector<std::uint8_t>& x, const std::vector<std::uint8_t>& y,
                                  std::vector<std::uint8_t>& out) {
    out.resize(x.size());
    for (std::size_t i = 0; i < x.size(); ++i) {
      const int s = x[i] + y[i] + carry;
      carry = s >= 10 ? 1 : 0;
      out[i] = static_cast<std::uint8_t>(s - 10 * carry);
    }
  };
  // Fraction first, since its last carry enters the units: 1.5 + 2.75 gives 5, then 12, so 2 carry
  // 1, then 1 + 2 + 1 = 4, which is 4.25.
  addDigits(a.decimals, b.decimals, sum.decimals);
  addDigits(a.integers, b.integers, sum.integers);
  // The sum can be one digit longer than its operands: 9 + 1 gives {0, 1}.
  if (carry != 0) sum.integers.push_back(1);
  return sum;
}

std::optional<BigFloat> operator+(BigFloat& a, BigFloat& b) {
  // Tested before Addition, so operands of different sign are not padded.
  if (a.plus != b.plus) return std::nullopt;
  BigFloat sum = BigFloat::Addition(a, b);
  sum.plus = a.plus;
  return sum;
}
