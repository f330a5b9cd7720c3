#pragma once
// A large amount held as a mantissa and a power of 1000: number × 1000^flag,
// printed with the unit of CoinType member `flag` ("2.5M").
//
// Normalised amounts have 1 <= |number| <= 1000, or number 0. An amount that is
// not finite (a quotient by zero) cannot be normalised: it keeps its mantissa
// and takes the exponent CoinType::_ERROR_.
//
// Operators align copies of their operands to a common exponent, so the
// operands themselves are left as they are.

#include <cstdint>
#include <string>

#include "framework/util/CoinType.h"

class Coin {
 public:
  static constexpr std::int32_t PRECISION = 1000;
  static constexpr double INVERSE_PRECISION = 0.001;

  double number = 0;
  std::int32_t flag = 0;

  Coin() = default;
  // Normalises; Coin(value) is the conversion from a float.
  explicit Coin(double num, std::int32_t flag = 0);
  // Copies without normalising.
  Coin(const Coin& coin) = default;
  Coin& operator=(const Coin& coin) = default;

  [[nodiscard]] Coin Copy() const { return *this; }
  void CopyFrom(const Coin& coin) { *this = coin; }
  // Normalises in place.
  void Format() { SetCoin(number, flag); }

  // number × 1000^flag, by repeated multiplication by 1000 or 0.001.
  explicit operator double() const;

  // The mantissa's general text (at most 15 significant digits), cut to 5
  // characters when it has a "." and is longer than 4, then the unit when flag > 0.
  std::string ToString() const;

  // Rewrites both in place to one exponent without changing their values.
  static void Align(Coin& a, Coin& b);

  // Approximate equality of aligned mantissas (see Approximately).
  [[nodiscard]] bool Equals(const Coin& obj) const { return *this == obj; }

  // |a − b| < max(1e-6 × max(|a|, |b|), 8 × the smallest positive float), in single precision.
  static bool Approximately(float a, float b);

  friend Coin operator+(Coin a, Coin b);
  friend Coin operator-(Coin a, Coin b);
  friend Coin operator*(Coin a, Coin b);
  friend Coin operator/(Coin a, Coin b);
  friend bool operator==(Coin a, Coin b);
  friend bool operator!=(Coin a, Coin b) { return !(a == b); }
  // Exact comparisons of the aligned mantissas.
  friend bool operator<(Coin a, Coin b);
  friend bool operator>(Coin a, Coin b);
  friend bool operator<=(Coin a, Coin b);
  friend bool operator>=(Coin a, Coin b);

 protected:
  // Normalises (number, flag) and stores both; an exponent that leaves the
  // int32 range becomes CoinType::_ERROR_.
  void SetCoin(double value, std::int64_t exponent);
};
