#pragma once
// An unbounded decimal number held as digit lists, parsed from and printed to
// text, with an unsigned digit-by-digit sum.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A text that is not a decimal number.
class BigFloatFormatError : public std::invalid_argument {
 public:
  using std::invalid_argument::invalid_argument;
};

class BigFloat {
 public:
  bool plus = true;                     // false for a negative number
  std::vector<std::uint8_t> integers;   // integer digits, least significant first
  std::vector<std::uint8_t> decimals;   // fraction digits, least significant first

  // Digits with an optional "." and "-" signs (skipped wherever they stand; a
  // leading one makes the number negative). A second "." throws "has two
  // point"; any other non-digit throws as well.
  static BigFloat Parse(std::string_view str);

  // Sign, integer digits, "." (always), fraction digits: "12" prints "12.".
  std::string ToString() const;

  // Pads both in place with zeros until each pair of digit lists has equal length.
  static void Align(BigFloat& a, BigFloat& b);

  // The sum of the magnitudes (non-negative); aligns both operands in place.
  static BigFloat Addition(BigFloat& a, BigFloat& b);
};

// None when the signs differ; else the sum with the sign of a. Aligns both in place.
std::optional<BigFloat> operator+(BigFloat& a, BigFloat& b);
